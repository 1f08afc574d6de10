#pragma once

#include <optional>
#include <string>
#include <string_view>

// The parts every page of the catalogue shares: head with the style sheet, body colours (the same as
// on the search result pages), the letter bar and the closing lines.
namespace morvane {

struct Band;
struct Catalogue;
struct MainPage;
class TextFile;

struct PageHead {
    std::string titleLine;       // "<TITLE>...</TITLE>" or, on compilation pages, "<Title>...</Title>"
    std::string_view rootPrefix; // "" for pages in the data folder, "../" for compilation pages
    std::string_view bodyClass;  // empty for the ordinary page style
};

void openPage(TextFile& page, const PageHead& head);
void closePage(TextFile& page);

// "<TITLE>Morvane: Bands - B</TITLE>"
std::string titleLine(std::string_view title);

// The letters A to Z, each linked to the first index page of its letter; `current` is shown unlinked.
std::string letterBar(const Catalogue& catalogue, std::optional<char> current, std::string_view target);

// "Page B3": how the pager, the crumbs and the index groups name a main page.
std::string pageLabel(const MainPage& page);

// "1965&ndash;1971"
std::string activeYears(const Band& band);

} // namespace morvane
