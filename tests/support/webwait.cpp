/*
 * Turns the web engine's asynchronous answers into calls that block a test while its events still
 * run. runJs() waits in a nested event loop for one script's answer, and waitUntil() polls a
 * condition; waitForJs() and waitForFrame() combine the two. Those waits, like received(), give up
 * after kWebWaitMs, and a timeout becomes a test failure rather than a hang.
 */
#include "tests/support/webwait.h"

#include <QDeadlineTimer>
#include <QEventLoop>
#include <QPointer>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QWebEnginePage>

#include <memory>

namespace morvane::testkit {
namespace {

// `arrived` is kept apart from `value`, because a script without a result also answers with an
// invalid QVariant.
struct ScriptAnswer {
    bool arrived = false;
    QVariant value;
};

} // namespace

QString quoted(const QString& text)
{
    QString escaped = text;
    // Backslashes go first; the other way round, the one put before a quote would itself be
    // doubled. So a'b\c becomes 'a\'b\\c'.
    escaped.replace(QLatin1Char('\\'), QLatin1String("\\\\")).replace(QLatin1Char('\''), QLatin1String("\\'"));
    return QLatin1Char('\'') + escaped + QLatin1Char('\'');
}

testing::AssertionResult received(QSignalSpy& spy)
{
    // wait() reports only signals emitted after it begins, so earlier ones are looked for first.
    if (!spy.isEmpty() || spy.wait(kWebWaitMs)) {
        return testing::AssertionSuccess();
    }
    return testing::AssertionFailure() << "no " << spy.signal().toStdString() << " signal";
}

QVariant runJs(QWebEnginePage* page, const QString& script, quint32 worldId)
{
    // Shared, so that an answer arriving after the limit writes to live memory.
    auto answer = std::make_shared<ScriptAnswer>();
    QEventLoop loop;
    QTimer::singleShot(kWebWaitMs, &loop, &QEventLoop::quit);
    // An answer after the limit finds the loop gone.
    page->runJavaScript(script, worldId, [answer, waiting = QPointer<QEventLoop>(&loop)](const QVariant& value) {
        answer->arrived = true;
        answer->value = value;
        if (waiting) {
            waiting->quit();
        }
    });
    // quit() has no effect on a loop that is not running yet, so after an immediate answer exec()
    // would sit until the timer fires.
    if (!answer->arrived) {
        loop.exec();
    }
    EXPECT_TRUE(answer->arrived) << "no answer to: " << script.toStdString();
    return answer->value;
}

testing::AssertionResult waitUntil(const std::function<bool()>& condition, const char* what)
{
    const QDeadlineTimer deadline(kWebWaitMs);
    while (!condition()) {
        // The limit is tested between calls of the condition, so one that itself waits, as runJs()
        // does, can carry the total past it.
        if (deadline.hasExpired()) {
            return testing::AssertionFailure() << "never came: " << what;
        }
        QEventLoop pause;
        QTimer::singleShot(10, &pause, &QEventLoop::quit);
        pause.exec();
    }
    return testing::AssertionSuccess();
}

testing::AssertionResult waitForJs(QWebEnginePage* page, const QString& script)
{
    const std::string what = script.toStdString();
    return waitUntil([&] { return runJs(page, script).toBool(); }, what.c_str());
}

QString frameLocation(QWebEnginePage* page, const QString& frameName)
{
    return runJs(page, QStringLiteral("(function () { try { return window.frames[%1].location.href; }"
                                      " catch (e) { return ''; } })()")
                           .arg(quoted(frameName)))
        .toString();
}

testing::AssertionResult waitForFrame(QWebEnginePage* page, const QString& frameName, const QString& url)
{
    // While the frame is missing, the script throws inside its try and answers false, so polling
    // goes on. arg() fills both places in one pass, so a "%2" in the frame's name is left alone.
    const testing::AssertionResult arrived =
        waitForJs(page, QStringLiteral("(function () { try { var f = window.frames[%1];"
                                       " return f.location.href === %2 && f.document.readyState === 'complete'; }"
                                       " catch (e) { return false; } })()")
                            .arg(quoted(frameName), quoted(url)));
    if (!arrived) {
        return testing::AssertionFailure()
            << "frame " << frameName.toStdString() << " shows " << frameLocation(page, frameName).toStdString()
            << ", not " << url.toStdString();
    }
    return arrived;
}

void clickInFrame(QWebEnginePage* page, QWidget* surface, const QString& frameName, const QString& selector,
                  Qt::MouseButton button, Qt::KeyboardModifiers modifiers)
{
    // Adds the frame's place in the page to the element's centre in the frame: a frame at 200 with
    // an element at 30, 40 wide, gives x = 250.
    const QVariantList centre =
        runJs(page, QStringLiteral("(function (name, selector) {"
                                   "  var at = document.getElementsByName(name)[0].getBoundingClientRect();"
                                   "  var element = window.frames[name].document.querySelector(selector);"
                                   "  element.scrollIntoView({block: 'center'});"
                                   "  var box = element.getBoundingClientRect();"
                                   "  return [at.left + box.left + box.width / 2, at.top + box.top + box.height / 2];"
                                   "})(%1, %2)")
                        .arg(quoted(frameName), quoted(selector)))
            .toList();
    // A missing frame or element makes the script throw, which leaves an empty list here.
    ASSERT_EQ(centre.size(), 2) << "nothing to click: " << selector.toStdString();
    QTest::mouseClick(surface, button, modifiers,
                      QPoint(static_cast<int>(centre[0].toDouble()), static_cast<int>(centre[1].toDouble())));
}

} // namespace morvane::testkit
