#pragma once

#include <QDialog>
#include <QString>
#include <QStringList>

#include <vector>

namespace morvane {

// One thing the reader does by a key, as the list of keys tells it.
struct KeyUse {
    QString what;
    QStringList keys; // as the desktop writes them ("Ctrl+K"), the usual first
};

// "Keyboard Shortcuts": every key of the window in one list, what each does beside it. The window's
// own keys come first, as the window gives them; then those that work within its parts (the find
// bar, "Find a band", the address box, the bookmarks' menu), which belong to those parts alone. The
// list is plain text and changes nothing.
class KeysList final : public QDialog {
    Q_OBJECT

public:
    KeysList(const std::vector<KeyUse>& windowKeys, QWidget* parent);

    // The keys within the window's parts.
    static std::vector<KeyUse> keysWithinParts();
};

} // namespace morvane
