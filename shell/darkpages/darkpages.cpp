/*
 * Keeps one checkable action as the state of the setting and carries it to the application's
 * palette and to the registered web pages. A page is reached in two ways: an injected script
 * prepares documents still to be created, and a posted message tells those already there. Start,
 * toggle and showOn() all end in showOnPage() for the pages concerned, which reads the state from
 * the action.
 */
#include "shell/darkpages/darkpages.h"

#include "shell/darkpages/darkcolours.h"
#include "shell/settings/windowsettings.h"
#include "shell/web/cataloguepage.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QWebEnginePage>
#include <QWebEngineScript>
#include <QWebEngineScriptCollection>

#include <algorithm>
#include <optional>
#include <utility>

namespace morvane {
namespace {

const QString kScriptName = QStringLiteral("dark-pages");

const QString& frameScriptSource()
{
    static const QString source = [] {
        QFile file(QStringLiteral(":/shell/darkpages.js"));
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }();
    return source;
}

const QString& styleSheet()
{
    static const QString sheet = darkPageStyleSheet();
    return sheet;
}

QString scriptArguments(const QJsonArray& arguments)
{
    // Compact JSON serves as a JavaScript array literal, with the quotes and line breaks of the
    // style sheet escaped.
    return QString::fromUtf8(QJsonDocument(arguments).toJson(QJsonDocument::Compact));
}

// Made for every frame's document before anything of it is drawn, so that none shows light first.
QWebEngineScript frameScript(bool dark)
{
    QWebEngineScript script;
    script.setName(kScriptName);
    script.setInjectionPoint(QWebEngineScript::DocumentCreation);
    script.setRunsOnSubFrames(true);
    script.setWorldId(QWebEngineScript::ApplicationWorld);
    // Both values go into one arg() call, so a "%2" inside the script source is not taken for a
    // placeholder. The sheet is passed even when dark is false, because the later message carries
    // only the flag.
    script.setSourceCode(
        QStringLiteral("%1.apply(null, %2)").arg(frameScriptSource(), scriptArguments(QJsonArray{dark, styleSheet()})));
    return script;
}

// Tells every frame of the page, wherever it sits and whatever it shows, the web engine's error
// pages too, which the top window cannot look into.
QString tellEveryFrameScript(bool dark)
{
    // The target '*' lets the message through whatever the frame's origin; posting and walking the
    // frames are allowed across origins.
    return QStringLiteral("(function (dark) {"
                          "  var tell = function (frame) {"
                          "    frame.postMessage({morvaneDarkPages: dark}, '*');"
                          "    for (var i = 0; i < frame.frames.length; ++i) { tell(frame.frames[i]); }"
                          "  };"
                          "  tell(window);"
                          "}).apply(null, %1)")
        .arg(scriptArguments(QJsonArray{dark}));
}

} // namespace

QKeySequence DarkPages::keys()
{
    return QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_L);
}

DarkPages::DarkPages(const std::function<bool()>& desktopPrefersDark, QObject* parent)
    : QObject(parent),
      action_(new QAction(tr("Dark Pages"), this)),
      desktopPalette_(QApplication::palette())
{
    action_->setObjectName(QStringLiteral("mnuDarkPages"));
    action_->setCheckable(true);
    action_->setShortcut(keys());
    const std::optional<bool> chosen = WindowSettings().loadDarkPages();
    // A stored false is a choice too and keeps the pages light on a dark desktop.
    action_->setChecked(chosen ? *chosen : desktopPrefersDark());
    // Only the reader's own toggle triggers the action.
    connect(action_, &QAction::triggered, this, &DarkPages::handleTriggered);
    show();
}

DarkPages::~DarkPages()
{
    if (paletteChanged_) {
        QApplication::setPalette(desktopPalette_);
    }
}

bool DarkPages::isOn() const
{
    return action_->isChecked();
}

void DarkPages::showOn(QWebEnginePage* page)
{
    // Pages are not owned here; the pointers of those destroyed since have turned null and are
    // dropped.
    pages_.erase(std::remove(pages_.begin(), pages_.end(), nullptr), pages_.end());
    pages_.emplace_back(page);
    showOnPage(page);
}

QColor DarkPages::pageGround() const
{
    return isOn() ? darkColour(DarkRole::Ground) : CataloguePage::groundColor();
}

void DarkPages::handleTriggered(bool on)
{
    // The action is already switched over when this runs, so show() sees the new state. The signal
    // comes last, when palette and pages have been told.
    WindowSettings().saveDarkPages(on);
    show();
    emit toggled(on);
}

void DarkPages::show()
{
    // The desktop's palette is put back only after a dark one was set, so a light start leaves the
    // application's palette untouched.
    if (isOn()) {
        QApplication::setPalette(darkWindowPalette());
        paletteChanged_ = true;
    } else if (std::exchange(paletteChanged_, false)) {
        QApplication::setPalette(desktopPalette_);
    }
    for (const QPointer<QWebEnginePage>& page : pages_) {
        if (page) {
            showOnPage(page);
        }
    }
}

void DarkPages::showOnPage(QWebEnginePage* page) const
{
    QWebEngineScriptCollection& scripts = page->scripts();
    // Without this, a document created after a toggle would run the old script beside the new one,
    // each with its own flag.
    for (const QWebEngineScript& earlier : scripts.find(kScriptName)) {
        scripts.remove(earlier);
    }
    scripts.insert(frameScript(isOn()));
    page->setBackgroundColor(pageGround());
    page->runJavaScript(tellEveryFrameScript(isOn()), QWebEngineScript::ApplicationWorld);
}

} // namespace morvane
