#include "shell/window/windowkeysfirst.h"

#include <QApplication>
#include <QKeyEvent>
#include <QKeySequence>
#include <QShortcut>
#include <QWidget>

#include <algorithm>

namespace morvane {

WindowKeysFirst::WindowKeysFirst(QWidget& window, const QWidget& view)
    : QObject(&window),
      window_(window),
      view_(view)
{
    // The web engine takes the keys in an object of its own inside the view, which is no widget
    // and which it replaces now and then: only the application sees them all before it does.
    qApp->installEventFilter(this);
}

WindowKeysFirst::~WindowKeysFirst()
{
    qApp->removeEventFilter(this);
}

bool WindowKeysFirst::eventFilter(QObject* watched, QEvent* event)
{
    // Before a key press, the application asks the object with the keyboard whether it takes the
    // key itself; left unanswered, the key goes to the shortcut.
    if (event->type() == QEvent::ShortcutOverride) {
        const QWidget* keyboard = QApplication::focusWidget();
        if (keyboard != nullptr && view_.isAncestorOf(keyboard) && isWindowShortcut(*static_cast<QKeyEvent*>(event))) {
            event->ignore();
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}

bool WindowKeysFirst::isWindowShortcut(const QKeyEvent& keys) const
{
    const QKeySequence pressed(keys.keyCombination());
    // Shift gives some keys the sign a shortcut names without it (Ctrl++ is Ctrl+Shift+= on most
    // keyboards).
    const QKeySequence withoutShift(QKeyCombination(keys.modifiers() & ~Qt::ShiftModifier,
                                                    static_cast<Qt::Key>(keys.key())));
    const QList<QShortcut*> shortcuts = window_.findChildren<QShortcut*>();
    return std::any_of(shortcuts.begin(), shortcuts.end(), [&](const QShortcut* shortcut) {
        return shortcut->isEnabled() && (shortcut->keys().contains(pressed) || shortcut->keys().contains(withoutShift));
    });
}

} // namespace morvane
