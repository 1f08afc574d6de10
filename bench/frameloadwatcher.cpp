/*
 * Gets frame loads out of a web page through the program's own message log. The constructor adds a
 * script that makes each subframe print one marked warning when it has loaded, then installs a
 * message handler; the handler picks out those warnings, splits them into frame name and address,
 * and appends them to loads_ with the time. Other messages go on to the handler that was there
 * before. A Qt message handler is a plain function, so it finds the watcher through current_,
 * which is why just one can exist at a time.
 */
#include "bench/frameloadwatcher.h"

#include <QUrl>
#include <QWebEnginePage>
#include <QWebEngineScript>
#include <QWebEngineScriptCollection>

#include <stdexcept>

namespace morvane::bench {
namespace {

// Shared by the script that writes the report and the handler that recognises it. It lands inside
// a JavaScript string in single quotes, so it must hold no such quote.
const QString kReportPrefix = QStringLiteral("window-bench:loaded ");

// The page's own scripts run in the main and the application worlds; this one stays apart.
constexpr quint32 kWatcherWorld = QWebEngineScript::UserWorld + 1;

// Warnings reach the program's log whatever its settings; plain console messages may not.
QString reporterSource()
{
    // The script may start before or after the load event, so it both listens for the event and
    // checks readyState; `reported` keeps it to one report per document.
    return QStringLiteral("(function () {"
                          "  if (window === window.top) { return; }"
                          "  var reported = false;"
                          "  var report = function () {"
                          "    if (!reported) {"
                          "      reported = true;"
                          "      console.warn('%1' + window.name + ' ' + location.href);"
                          "    }"
                          "  };"
                          "  window.addEventListener('load', report);"
                          "  if (document.readyState === 'complete') { report(); }"
                          "})();")
        .arg(kReportPrefix);
}

} // namespace

FrameLoadWatcher* FrameLoadWatcher::current_ = nullptr;

FrameLoadWatcher::FrameLoadWatcher(QWebEnginePage& page)
{
    // Checked before anything is changed, so a refused second watcher leaves the first one
    // working.
    if (current_ != nullptr) {
        throw std::logic_error("one frame load watcher at a time");
    }
    QWebEngineScript reporter;
    reporter.setName(QStringLiteral("window-bench-frame-loads"));
    reporter.setInjectionPoint(QWebEngineScript::DocumentReady);
    reporter.setRunsOnSubFrames(true);
    reporter.setWorldId(kWatcherWorld);
    reporter.setSourceCode(reporterSource());
    page.scripts().insert(reporter);
    current_ = this;
    previous_ = qInstallMessageHandler(&FrameLoadWatcher::catchMessage);
}

FrameLoadWatcher::~FrameLoadWatcher()
{
    qInstallMessageHandler(previous_);
    current_ = nullptr;
}

std::optional<FrameLoadWatcher::Clock::time_point>
FrameLoadWatcher::loadOf(const QString& frameName, const QString& fileName, std::size_t from) const
{
    for (std::size_t i = from; i < loads_.size(); ++i) {
        // Just the last part of the address's path is compared, without query or fragment. A
        // caller that passes the earlier loads().size() as `from` skips loads from before its own
        // action.
        if (loads_[i].frame == frameName && QUrl(loads_[i].url).fileName() == fileName) {
            return loads_[i].at;
        }
    }
    return std::nullopt;
}

void FrameLoadWatcher::catchMessage(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    // Taken first, so that the parsing below does not count towards the load.
    const Clock::time_point now = Clock::now();
    if (current_ != nullptr && qstrcmp(context.category, "js") == 0 && message.startsWith(kReportPrefix)) {
        const QString report = message.mid(kReportPrefix.size());
        // The first space ends the frame name, so names with a space in them would be cut short;
        // an unnamed frame gives an empty name.
        const qsizetype space = report.indexOf(QLatin1Char(' '));
        current_->loads_.push_back({report.left(space), report.mid(space + 1), now});
        return;
    }
    if (current_ != nullptr && current_->previous_ != nullptr) {
        current_->previous_(type, context, message);
    }
}

} // namespace morvane::bench
