#include "shell/shellpictures.h"

#include <QString>

// The pictures are built into the shell's library, and a library linked statically has to say so
// before its pictures can be found.
static void loadShellPictures()
{
    Q_INIT_RESOURCE(shell);
}

namespace morvane {

QPixmap coverPicture()
{
    loadShellPictures();
    return QPixmap(QStringLiteral(":/shell/cover.png"));
}

QIcon programIcon()
{
    loadShellPictures();
    return QIcon(QStringLiteral(":/shell/morvane.png"));
}

} // namespace morvane
