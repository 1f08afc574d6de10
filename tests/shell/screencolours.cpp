/*
 * Measures in a picture of a web view which colours a text and its ground have, and finds by
 * script where in the view a text, an element or a frame lies. The finders ask the page for a box
 * and turn it into the view's pixels; the colour functions tally the pixels of such an area and
 * compare colours by contrast ratio. Finding an element or a text may scroll the page, so the area
 * has to be asked for before the picture is taken.
 */
#include "tests/shell/screencolours.h"

#include "tests/support/webwait.h"

#include <QHash>
#include <QRectF>
#include <QVariantList>
#include <QWebEnginePage>
#include <QWebEngineView>

#include <cmath>

namespace morvane::testkit {
namespace {

// The letters' cores take at least this many pixels of a text; fewer may be a stray blend.
constexpr int kLeastInkPixels = 4;

// Pictures taken one after another, some 10 ms apart, that show a view at rest.
constexpr int kSettledPictures = 10;

// Undoes the sRGB curve of an 8-bit channel, giving light from 0 to 1. Channels up to 10 take the
// straight part, the rest the power: 128 gives about 0.216, far less than half the light.
double linear(int channel)
{
    const double value = channel / 255.0;
    return value <= 0.03928 ? value / 12.92 : std::pow((value + 0.055) / 1.055, 2.4);
}

// The weights add up to 1, so black gives 0 and white 1. Alpha plays no part.
double luminance(const QColor& colour)
{
    return 0.2126 * linear(colour.red()) + 0.7152 * linear(colour.green()) + 0.0722 * linear(colour.blue());
}

// Tallies the pixels of each colour. The area is clipped to the picture first, so one that lies
// outside it gives an empty tally instead of reads past the edge; alpha is forced to opaque so
// that it never splits one colour into two entries.
QHash<QRgb, int> coloursIn(const QImage& picture, const QRect& area)
{
    QHash<QRgb, int> counts;
    const QRect inside = area.intersected(picture.rect());
    for (int y = inside.top(); y <= inside.bottom(); ++y) {
        for (int x = inside.left(); x <= inside.right(); ++x) {
            ++counts[picture.pixel(x, y) | 0xff000000U];
        }
    }
    return counts;
}

// Finds the element, or the text, in the frame's document and answers where its box lies in the
// top document, with the frame's own place added.
const char* const kShownAreaScript = "(function (frameName, selector, text) {"
                                     "  var view = window;"
                                     "  var left = 0;"
                                     "  var top = 0;"
                                     "  if (frameName) {"
                                     "    var frame = document.getElementsByName(frameName)[0];"
                                     "    if (!frame) { return []; }"
                                     "    var place = frame.getBoundingClientRect();"
                                     "    left = place.left + frame.clientLeft;"
                                     "    top = place.top + frame.clientTop;"
                                     "    view = frame.contentWindow;"
                                     "  }"
                                     "  var doc = view.document;"
                                     "  var range = doc.createRange();"
                                     "  if (selector) {"
                                     "    var element = doc.querySelector(selector);"
                                     "    if (!element) { return []; }"
                                     "    element.scrollIntoView({block: 'nearest'});"
                                     "    range.selectNode(element);"
                                     "  } else {"
                                     "    var walker = doc.createTreeWalker(doc.body, NodeFilter.SHOW_TEXT);"
                                     "    var node = walker.nextNode();"
                                     "    while (node && node.data.indexOf(text) < 0) { node = walker.nextNode(); }"
                                     "    if (!node) { return []; }"
                                     "    var at = node.data.indexOf(text);"
                                     "    range.setStart(node, at);"
                                     "    range.setEnd(node, at + text.length);"
                                     "    node.parentNode.scrollIntoView({block: 'nearest'});"
                                     "  }"
                                     "  var box = range.getBoundingClientRect();"
                                     "  return [left + box.left, top + box.top, box.width, box.height];"
                                     "})(%1, %2, %3)";

// A box of the page's, [left, top, width, height] in its own pixels, in the view's.
QRect inViewPixels(const QWebEnginePage* page, const QVariantList& box)
{
    // The scripts answer an empty list when nothing is found, which becomes an empty rectangle.
    if (box.size() != 4) {
        return {};
    }
    // The box is in CSS pixels, which the page's zoom enlarges. The result is rounded outwards so
    // that no edge is cut off: at zoom 1.5, a left of 10.5 and a width of 21 run from 15.75 to
    // 47.25 and become 15 to 48.
    const double zoom = page->zoomFactor();
    return QRectF(box[0].toDouble() * zoom, box[1].toDouble() * zoom, box[2].toDouble() * zoom,
                  box[3].toDouble() * zoom)
        .toAlignedRect();
}

QRect areaFromScript(QWebEnginePage* page, const QString& frameName, const QString& selector, const QString& text)
{
    // The three values go in with one arg() call, so a "%1" within the text is not itself
    // replaced.
    return inViewPixels(
        page, runJs(page, QString::fromLatin1(kShownAreaScript).arg(quoted(frameName), quoted(selector), quoted(text)))
                  .toList());
}

} // namespace

// The order of the two colours makes no difference. The 0.05 keeps the divisor above zero for
// black: white on black gives 1.05 / 0.05 = 21.
double contrastRatio(const QColor& first, const QColor& second)
{
    const double a = luminance(first);
    const double b = luminance(second);
    return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
}

// When two colours tie, whichever the hash yields first wins, and that order is not fixed. An area
// without pixels gives black.
QColor groundIn(const QImage& picture, const QRect& area)
{
    const QHash<QRgb, int> counts = coloursIn(picture, area);
    QRgb ground = 0;
    int most = -1;
    for (auto colour = counts.cbegin(); colour != counts.cend(); ++colour) {
        if (colour.value() > most) {
            most = colour.value();
            ground = colour.key();
        }
    }
    return QColor::fromRgb(ground);
}

// The ink starts as the ground, at a ratio of 1, and only a colour of enough pixels with a higher
// ratio replaces it. On white, 3 black pixels are passed over and 5 dark grey ones become the ink;
// with no candidate, ink and ground stay equal.
TextColours textColoursIn(const QImage& picture, const QRect& area)
{
    const QColor ground = groundIn(picture, area);
    QColor ink = ground;
    for (auto [colour, count] : coloursIn(picture, area).asKeyValueRange()) {
        if (count >= kLeastInkPixels && contrastRatio(QColor::fromRgb(colour), ground) > contrastRatio(ink, ground)) {
            ink = QColor::fromRgb(colour);
        }
    }
    return TextColours{ground, ink};
}

// The selector must not be empty, since the script would then look for a text instead.
QRect shownArea(QWebEnginePage* page, const QString& frameName, const QString& selector)
{
    return areaFromScript(page, frameName, selector, {});
}

// The match heeds letter case and must lie within one text node: words split by a tag are not
// found and give an empty rectangle.
QRect shownTextArea(QWebEnginePage* page, const QString& frameName, const QString& text)
{
    return areaFromScript(page, frameName, {}, text);
}

// Unlike the other two finders, this one scrolls nothing and takes the frame's outer box, border
// included.
QRect frameArea(QWebEnginePage* page, const QString& frameName)
{
    return inViewPixels(page, runJs(page, QStringLiteral("(function (name) {"
                                                         "  var frame = document.getElementsByName(name)[0];"
                                                         "  if (!frame) { return []; }"
                                                         "  var place = frame.getBoundingClientRect();"
                                                         "  return [place.left, place.top, place.width, place.height];"
                                                         "})(%1)")
                                              .arg(quoted(frameName)))
                                  .toList());
}

testing::AssertionResult pictureShowing(QWebEngineView* view, const std::function<bool(const QImage&)>& shows,
                                        const char* what, QImage& picture)
{
    // The same for a while, longer than a few frames of the engine's, so that no picture of a change
    // half drawn, or of a transition half run, is taken.
    QImage earlier;
    // Counts pictures in a row equal to the one before; a single difference starts it again from
    // 0. `shows` is asked only once the count is reached, and the last picture stays in `picture`
    // even if the wait fails.
    int unchanged = 0;
    return waitUntil(
        [&] {
            picture = view->grab().toImage().convertToFormat(QImage::Format_RGB32);
            unchanged = picture == earlier ? unchanged + 1 : 0;
            earlier = picture;
            return unchanged >= kSettledPictures && shows(picture);
        },
        what);
}

// Lightness is the mean of the largest and smallest channel, not the luminance used for contrast:
// (200, 40, 40) gives 120, so it is dark.
bool isDark(const QColor& colour)
{
    return colour.lightness() < 128;
}

} // namespace morvane::testkit
