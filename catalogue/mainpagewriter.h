#pragma once

#include "textfile.h"

#include <string_view>

namespace morvane {

struct Band;
struct Catalogue;
struct MainPage;

// Writes a main catalogue page: its band sections one after another, each an anchor line, a heading
// line, the facts and running text, a personnel table and a discography table, one cell per line.
class MainPageWriter final {
public:
    explicit MainPageWriter(const Catalogue& catalogue);

    // `position` is the page's place in Catalogue::mainPages.
    TextFile write(std::size_t position) const;

    static constexpr std::string_view headingMarker =
        R"(<h3 align="left"><font face="Verdana, Arial, Helvetica, sans-serif"><b>)";
    static constexpr std::string_view headingEnd = "</b></font></h3>";

private:
    std::string pager(std::size_t position) const;
    std::string contents(const MainPage& page) const;
    void addSection(TextFile& file, const Band& band) const;
    static void addPersonnel(TextFile& file, const Band& band);
    static void addDiscography(TextFile& file, const Band& band);

    const Catalogue& catalogue_;
};

} // namespace morvane
