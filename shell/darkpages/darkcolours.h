#pragma once

#include <QColor>
#include <QPalette>
#include <QString>

namespace morvane {

// What each colour of dark pages is for. The pages' style sheet and the window's palette both take
// their colours from the one table behind darkColour(), the catalogue's own colours made dark one
// for one: its brown text, gold headings and teal links become cream, gold and teal on a ground
// of dark brown.
enum class DarkRole {
    Ground,       // the ground of the pages
    NavGround,    // the ground of the catalogue's left-hand frame
    Panel,        // the ground of tables and letter boxes
    Stripe,       // every other row of a table
    Header,       // a table's first row, the letter of the page shown
    HeaderText,   // the text on it
    Text,         // the pages' text
    Heading,      // a page's title, a band's name
    Subheading,   // the headings under them
    Muted,        // the lines about a page: where it stands, a band's facts
    Faint,        // years and ranges beside the entries
    Figure,       // the catalogue's figures and the names of the facts
    Link,         // a link not followed yet
    VisitedLink,  // a link followed
    HoveredLink,  // a link under the mouse
    Accent,       // the coloured headings of the search results
    AccentLine,   // the lines under titles and beside the contents
    Line,         // borders and rules
    WindowGround, // the window around the pages
    Button,       // its buttons
    Selection,    // what is selected in its lists and fields
    SelectedText,
    DisabledText,
};

QColor darkColour(DarkRole role);

// The style sheet that shows a page dark: the catalogue's style sheet's colours in their dark
// roles, and, for anything else a page colours, the colours of what holds it, so that no text stays
// dark on the dark ground. Form controls are drawn dark by the web engine, pictures are left as they
// are, and paper stays light: the sheet holds for screens only.
QString darkPageStyleSheet();

// The window's palette while the pages are dark.
QPalette darkWindowPalette();

// Light text on a dark ground.
bool isDarkPalette(const QPalette& palette);

} // namespace morvane
