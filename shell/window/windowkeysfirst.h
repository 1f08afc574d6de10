#pragma once

#include <QObject>

class QKeyEvent;
class QWidget;

namespace morvane {

// Keeps a window's own keys (its shortcuts) the window's while the keyboard is in a web view of it,
// as a browser's own keys are. Where a text field or an editable page has the keyboard, the web
// engine takes each key for the page first and leaves to the window only those the page let pass:
// a page that cancels every key press would keep the window's keys from it. The window's keys are
// therefore given to the window before the web engine is asked.
class WindowKeysFirst final : public QObject {
    Q_OBJECT

public:
    // `window` holds the shortcuts and the web view `view`, and owns this object, which watches the
    // whole application's events while it lives.
    WindowKeysFirst(QWidget& window, const QWidget& view);
    ~WindowKeysFirst() override;
    WindowKeysFirst(const WindowKeysFirst&) = delete;
    WindowKeysFirst& operator=(const WindowKeysFirst&) = delete;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool isWindowShortcut(const QKeyEvent& keys) const;

    QWidget& window_;
    const QWidget& view_;
};

} // namespace morvane
