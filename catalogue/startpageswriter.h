#pragma once

#include "textfile.h"

namespace morvane {

struct Catalogue;

// Writes the pages a reader starts from: the frameset "morvane.html" with the navigation frame and the
// frame "mainFrame", the navigation page, the welcome page and the list of all compilations.
class StartPagesWriter final {
public:
    explicit StartPagesWriter(const Catalogue& catalogue);

    TextFile frameset() const;
    TextFile navigation() const;
    TextFile welcome() const;
    TextFile compilationList() const;

    static constexpr std::string_view contentFrame = "mainFrame";

private:
    void addFigures(TextFile& page) const;
    void addSampleEntries(TextFile& page) const;

    const Catalogue& catalogue_;
};

} // namespace morvane
