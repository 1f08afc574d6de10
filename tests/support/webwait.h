#pragma once

#include <QString>
#include <functional>
#include <QVariant>

#include <gtest/gtest.h>

class QSignalSpy;
class QWebEnginePage;
class QWidget;

namespace morvane::testkit {

// Limits on waits that end as soon as their event comes; they are failure limits, not timings.
inline constexpr int kWebWaitMs = 20000;

// Waits until the spy has recorded a signal, counting one that came before the wait began (for
// instance while a script ran).
testing::AssertionResult received(QSignalSpy& spy);

// Waits until `condition` holds, letting events run meanwhile.
testing::AssertionResult waitUntil(const std::function<bool()>& condition, const char* what);

// `text` as a script's string literal, in single quotes.
QString quoted(const QString& text);

// Runs `script` in the page's top frame, in the page's own script world unless `worldId` names
// another, and answers its value; fails the test if no answer comes.
QVariant runJs(QWebEnginePage* page, const QString& script, quint32 worldId = 0);

// Waits until the script's value is true.
testing::AssertionResult waitForJs(QWebEnginePage* page, const QString& script);

// Waits until the frame named `frameName` of the page shown holds `url`, fully loaded.
testing::AssertionResult waitForFrame(QWebEnginePage* page, const QString& frameName, const QString& url);

// The address of the document in the frame named `frameName`, or "" when there is none.
QString frameLocation(QWebEnginePage* page, const QString& frameName);

// Clicks the first element that `selector` finds in the frame named `frameName` with the mouse, as
// the reader does, after scrolling it into view; `surface` is the web view's widget that takes the
// mouse (its focus proxy). The left button unless `button` is another, with `modifiers` held.
void clickInFrame(QWebEnginePage* page, QWidget* surface, const QString& frameName, const QString& selector,
                  Qt::MouseButton button = Qt::LeftButton, Qt::KeyboardModifiers modifiers = Qt::NoModifier);

} // namespace morvane::testkit
