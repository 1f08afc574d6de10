#pragma once

#include <QColor>
#include <QImage>
#include <QRect>
#include <QString>

#include <gtest/gtest.h>

#include <functional>

class QWebEnginePage;
class QWebEngineView;

namespace morvane::testkit {

// How far apart two colours read, as the web's accessibility guidelines measure it: from 1 (the
// same) to 21 (black on white). Text reads well from 4.5 on.
double contrastRatio(const QColor& first, const QColor& second);

// The colours of a text as the screen shows it.
struct TextColours {
    QColor ground; // the colour most of the text's area has
    QColor ink;    // the colour of the letters, which stands out most from the ground
    double contrast() const { return contrastRatio(ground, ink); }
};

// Measured in `area` of `picture`: the ink is the colour, among those of a few pixels or more, that
// stands out most from the ground (the letters' cores; their edges are blends with the ground).
TextColours textColoursIn(const QImage& picture, const QRect& area);

// The colour most of `area` of `picture` has.
QColor groundIn(const QImage& picture, const QRect& area);

// Where the view shows the first element `selector` finds in the document of the frame named
// `frameName` ("" for the top document), scrolled into view first, in the view's pixels; an empty
// rectangle when there is no such element.
QRect shownArea(QWebEnginePage* page, const QString& frameName, const QString& selector);

// Where the view shows the first occurrence of `text` in that document, scrolled into view first.
QRect shownTextArea(QWebEnginePage* page, const QString& frameName, const QString& text);

// Where the view shows the frame named `frameName`.
QRect frameArea(QWebEnginePage* page, const QString& frameName);

// A picture of what `view` shows, taken once `shows` holds of it and the view has drawn it whole:
// the web engine draws a change some frames after it is made.
testing::AssertionResult pictureShowing(QWebEngineView* view, const std::function<bool(const QImage&)>& shows,
                                        const char* what, QImage& picture);

// Whether `colour` is darker than middle grey, or lighter.
bool isDark(const QColor& colour);

} // namespace morvane::testkit
