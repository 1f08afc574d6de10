/*
 * Builds the small pieces of text that the page writers share, so that names, addresses and file
 * names look the same on every page that uses them.
 */
#include "htmltext.h"

#include "cataloguemodel.h"

namespace morvane {

std::string escapeHtml(std::string_view text)
{
    std::string escaped;
    escaped.reserve(text.size());
    for (const char c : text) {
        switch (c) {
        case '&':
            escaped += "&amp;";
            break;
        case '<':
            escaped += "&lt;";
            break;
        case '>':
            escaped += "&gt;";
            break;
        default:
            escaped += c;
        }
    }
    return escaped;
}

std::string bandNameHtml(const Band& band)
{
    auto html = escapeHtml(band.name);
    if (!band.superscript.empty()) {
        // The superscript is added without escaping, so it must already be fit for HTML.
        html += "<SUP>" + band.superscript + "</SUP>";
    }
    return html;
}

std::string sectionAddress(const Band& band, const MainPage& page)
{
    return page.fileName + "#" + band.anchor;
}

std::string numberedPageName(std::string_view prefix, std::size_t number, int width)
{
    auto digits = std::to_string(number);
    // Zeros are only ever added: with width 2, 7 becomes "07" and 123 stays whole. The check also
    // keeps the unsigned subtraction below from wrapping around.
    if (static_cast<int>(digits.size()) < width) {
        digits.insert(0, static_cast<std::size_t>(width) - digits.size(), '0');
    }
    return std::string(prefix) + digits + ".html";
}

std::string bandLink(const Band& band, const MainPage& page)
{
    return "<a href=\"" + sectionAddress(band, page) + "\">" + bandNameHtml(band) + "</a>";
}

} // namespace morvane
