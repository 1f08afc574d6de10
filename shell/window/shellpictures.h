#pragma once

#include <QIcon>
#include <QPixmap>

namespace morvane {

// The pictures that come with the program: the catalogue's cover for the splash (139 x 200), the
// program's icon, and the house of the Home button, the ribbon of the Bookmarks button and the bars
// of the Menu button where the desktop's icon theme has none, drawn as the style draws its toolbar pictures (a shape in
// a shaded colour, outlined darker), for the application's palette as it is when they are asked for: on a dark palette
// they are outlined lighter.
QPixmap coverPicture();
QIcon programIcon();
QIcon housePicture();
QIcon bookmarkPicture();
QIcon menuPicture();

} // namespace morvane
