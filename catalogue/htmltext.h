#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace morvane {

struct Band;
struct MainPage;

// Plain text made safe for a page: "&", "<" and ">" become entities. Double quotes stay as they are,
// because the personnel tables show nicknames in them.
std::string escapeHtml(std::string_view text);

// The band's name as a page shows it, with a superscript where it has one.
std::string bandNameHtml(const Band& band);

// "a01.html#amberlanterns", seen from the data folder.
std::string sectionAddress(const Band& band, const MainPage& page);

// "a07.html", "comp012.html": the prefix, then the number with leading zeros to `width` digits.
std::string numberedPageName(std::string_view prefix, std::size_t number, int width);

// A link to the band's section, from a page in the data folder.
std::string bandLink(const Band& band, const MainPage& page);

} // namespace morvane
