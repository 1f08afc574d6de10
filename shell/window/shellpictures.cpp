#include "shell/window/shellpictures.h"

#include "shell/darkpages/darkcolours.h"

#include <QGuiApplication>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QString>

#include <array>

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

namespace {

// A picture's outline: darker than its shape on a light ground, lighter on a dark one, so that the
// shape stands out from the toolbar either way.
struct Outline {
    QColor onLight;
    QColor onDark;
};

using Drawing = void (*)(QPainter& painter, const QColor& outline);

// A square of `size` pixels, clear but for what `draw` paints on it with a grid of 24 units.
QPixmap drawnOnTheGrid(int size, Drawing draw, const QColor& outline)
{
    QPixmap picture(size, size);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.scale(size / 24.0, size / 24.0);
    draw(painter, outline);
    return picture;
}

constexpr Outline kHouseOutline{QColor(0x5a, 0x2e, 0x12), QColor(0xf3, 0xdf, 0xbd)};

// The house: a roof over the walls, a door and a window, with a chimney.
void drawHouse(QPainter& painter, const QColor& outline)
{
    painter.setPen(QPen(outline, 1.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));

    QLinearGradient walls(0, 11, 0, 22);
    walls.setColorAt(0, QColor(0xfb, 0xf3, 0xdf));
    walls.setColorAt(1, QColor(0xe3, 0xcf, 0xa4));
    painter.setBrush(walls);
    painter.drawRect(QRectF(5.5, 11, 13, 10.5));

    painter.setBrush(QColor(0xb0, 0x45, 0x2a));
    painter.drawRect(QRectF(15, 3.5, 2.5, 5));
    QPainterPath roof;
    roof.moveTo(2, 12.5);
    roof.lineTo(12, 3);
    roof.lineTo(22, 12.5);
    roof.closeSubpath();
    QLinearGradient tiles(0, 3, 0, 12.5);
    tiles.setColorAt(0, QColor(0xe0, 0x6a, 0x45));
    tiles.setColorAt(1, QColor(0xa8, 0x3a, 0x22));
    painter.setBrush(tiles);
    painter.drawPath(roof);

    painter.setBrush(QColor(0x8a, 0x55, 0x2c));
    painter.drawRect(QRectF(8.5, 14.5, 3.5, 7));
    painter.setBrush(QColor(0x9c, 0xc8, 0xe8));
    painter.drawRect(QRectF(13.5, 14.5, 3.5, 3.5));
}

constexpr Outline kBookmarkOutline{QColor(0x7a, 0x1c, 0x1c), QColor(0xf6, 0xb0, 0xa4)};

// A ribbon marking a page: a band with a notch cut into its lower end.
void drawBookmark(QPainter& painter, const QColor& outline)
{
    painter.setPen(QPen(outline, 1.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    QPainterPath ribbon;
    ribbon.moveTo(6, 2.5);
    ribbon.lineTo(18, 2.5);
    ribbon.lineTo(18, 21.5);
    ribbon.lineTo(12, 16);
    ribbon.lineTo(6, 21.5);
    ribbon.closeSubpath();
    QLinearGradient cloth(6, 0, 18, 0);
    cloth.setColorAt(0, QColor(0xe8, 0x4a, 0x3c));
    cloth.setColorAt(1, QColor(0xb0, 0x26, 0x22));
    painter.setBrush(cloth);
    painter.drawPath(ribbon);
}

constexpr Outline kMenuOutline{QColor(0x3c, 0x3c, 0x3c), QColor(0xe8, 0xe8, 0xe8)};

// Three bars, one above the other, as a menu's entries stand.
void drawMenu(QPainter& painter, const QColor& outline)
{
    painter.setPen(Qt::NoPen);
    painter.setBrush(outline);
    for (const double top : {5.0, 10.5, 16.0}) {
        painter.drawRoundedRect(QRectF(4, top, 16, 3), 1.5, 1.5);
    }
}

// Drawn for the application's palette as it is now.
QIcon iconOfSizes(Drawing draw, const Outline& outline)
{
    const QColor& drawn = isDarkPalette(QGuiApplication::palette()) ? outline.onDark : outline.onLight;
    QIcon icon;
    for (const int size : std::array{16, 22, 24, 32, 48}) {
        icon.addPixmap(drawnOnTheGrid(size, draw, drawn));
    }
    return icon;
}

} // namespace

QIcon housePicture()
{
    return iconOfSizes(drawHouse, kHouseOutline);
}

QIcon bookmarkPicture()
{
    return iconOfSizes(drawBookmark, kBookmarkOutline);
}

QIcon menuPicture()
{
    return iconOfSizes(drawMenu, kMenuOutline);
}

} // namespace morvane
