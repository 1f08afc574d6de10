#pragma once

#include <QKeyEvent>

namespace morvane {

// Return on the main keys and Enter on the keypad do the same everywhere in the windows.
inline bool isEnter(const QKeyEvent* key)
{
    return key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
}

} // namespace morvane
