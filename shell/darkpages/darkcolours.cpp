/*
 * Turns one table of role, name and colour into the forms the program draws with: a single QColor,
 * the pages' style sheet with its placeholders filled in, and a QPalette for the windows. The
 * table is constant and the functions keep no state, so they can be called in any order, and a
 * colour changed in its row reaches each place that uses its role.
 */
#include "shell/darkpages/darkcolours.h"

#include <QFile>
#include <QLatin1String>

#include <algorithm>
#include <array>
#include <utility>

namespace morvane {
namespace {

struct DarkColour {
    DarkRole role;
    const char* name; // the sheet names it var(--name)
    QRgb colour;
};

// Every text of a page reads at 6.8:1 or better on each ground the sheet puts it on, and the
// window's text, selected or not, at 5:1 or better.
constexpr std::array kDarkColours{
    DarkColour{DarkRole::Ground, "ground", 0x1b1712},
    DarkColour{DarkRole::NavGround, "nav-ground", 0x221d16},
    DarkColour{DarkRole::Panel, "panel", 0x241e17},
    DarkColour{DarkRole::Stripe, "stripe", 0x2b241b},
    DarkColour{DarkRole::Header, "header", 0x5c3a17},
    DarkColour{DarkRole::HeaderText, "header-text", 0xfbf1dc},
    DarkColour{DarkRole::Text, "text", 0xe8dcc6},
    DarkColour{DarkRole::Heading, "heading", 0xf0c27a},
    DarkColour{DarkRole::Subheading, "subheading", 0xdcae62},
    DarkColour{DarkRole::Muted, "muted", 0xc9b08a},
    DarkColour{DarkRole::Faint, "faint", 0xb89c74},
    DarkColour{DarkRole::Figure, "figure", 0x5fc9c3},
    DarkColour{DarkRole::Link, "link", 0x5fc9c3},
    DarkColour{DarkRole::VisitedLink, "visited-link", 0xc0aef0},
    DarkColour{DarkRole::HoveredLink, "hovered-link", 0xf5a067},
    DarkColour{DarkRole::Accent, "accent", 0xe6b35a},
    DarkColour{DarkRole::AccentLine, "accent-line", 0xa57a2e},
    DarkColour{DarkRole::Line, "line", 0x4a3d2c},
    DarkColour{DarkRole::WindowGround, "window-ground", 0x2b251e},
    DarkColour{DarkRole::Button, "button", 0x3a3128},
    DarkColour{DarkRole::Selection, "selection", 0x2a736e},
    DarkColour{DarkRole::SelectedText, "selected-text", 0xfbf7ee},
    DarkColour{DarkRole::DisabledText, "disabled-text", 0x8f806a},
};

QString styleSheetSource()
{
    QFile file(QStringLiteral(":/shell/darkpages.css"));
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

} // namespace

QColor darkColour(DarkRole role)
{
    // A new role needs a row of its own in the table, since the search result is read as a row
    // straight away. The rows carry no alpha byte: fromRgb() makes the colour opaque.
    const auto* row =
        std::find_if(kDarkColours.begin(), kDarkColours.end(), [role](const DarkColour& c) { return c.role == role; });
    return QColor::fromRgb(row->colour);
}

QString darkPageStyleSheet()
{
    // The page sees colours only, no properties of ours it could set.
    QString sheet = styleSheetSource();
    for (const DarkColour& colour : kDarkColours) {
        // The closing bracket belongs to the text looked for, so "header" leaves
        // var(--header-text) alone. As an example, var(--ground) becomes #1b1712.
        sheet.replace(QStringLiteral("var(--%1)").arg(QLatin1String(colour.name)),
                      QColor::fromRgb(colour.colour).name());
    }
    return sheet;
}

QPalette darkWindowPalette()
{
    // QPalette derives the roles not set below, such as the shades of a button's edges, from these
    // two colours.
    QPalette palette(darkColour(DarkRole::Button), darkColour(DarkRole::WindowGround));
    const std::pair<QPalette::ColorRole, DarkRole> roles[] = {
        {QPalette::WindowText, DarkRole::Text},
        {QPalette::Text, DarkRole::Text},
        {QPalette::ButtonText, DarkRole::Text},
        {QPalette::BrightText, DarkRole::HeaderText},
        {QPalette::Base, DarkRole::Ground},
        {QPalette::AlternateBase, DarkRole::Stripe},
        {QPalette::ToolTipBase, DarkRole::Panel},
        {QPalette::ToolTipText, DarkRole::Text},
        {QPalette::PlaceholderText, DarkRole::Faint},
        {QPalette::Highlight, DarkRole::Selection},
        {QPalette::HighlightedText, DarkRole::SelectedText},
        {QPalette::Link, DarkRole::Link},
        {QPalette::LinkVisited, DarkRole::VisitedLink},
    };
    // Without a group, setColor() writes the active, inactive and disabled groups at once, so the
    // disabled texts must be set after this loop or they would be overwritten.
    for (const auto& [role, dark] : roles) {
        palette.setColor(role, darkColour(dark));
    }
    for (const QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText}) {
        palette.setColor(QPalette::Disabled, role, darkColour(DarkRole::DisabledText));
    }
    return palette;
}

bool isDarkPalette(const QPalette& palette)
{
    // The palette of darkWindowPalette() has a text lightness of about 215 against about 36 for
    // its window, so it counts as dark; equal values do not.
    return palette.color(QPalette::WindowText).lightness() > palette.color(QPalette::Window).lightness();
}

} // namespace morvane
