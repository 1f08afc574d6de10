#pragma once

#include <QIcon>
#include <QPixmap>

namespace morvane {

// The pictures that come with the program: the catalogue's cover for the splash (139 x 200) and
// the program's icon.
QPixmap coverPicture();
QIcon programIcon();

} // namespace morvane
