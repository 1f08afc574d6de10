#pragma once

#include "tests/support/tempcatalogue.h"

#include <map>
#include <string>
#include <vector>

namespace morvane::testkit {

// Runs the built make-catalogue into a temporary folder and reads back what it wrote, with the
// catalogue's own line rule.
class GeneratedCatalogue final {
public:
    // `options` go before the folder on the command line.
    explicit GeneratedCatalogue(const std::vector<std::string>& options = {});

    const TempCatalogue& dataFolder() const;
    // A file, not a folder: a list line naming a folder names no page.
    bool exists(const std::string& relativePath) const;
    std::string bytes(const std::string& relativePath) const;
    std::vector<std::string> lines(const std::string& relativePath) const;
    // Every file of the folder, by its path relative to it, with its bytes.
    std::map<std::string, std::string> everyFile() const;

    // The pages named by the three file lists, relative to the data folder.
    std::vector<std::string> indexPages() const;
    std::vector<std::string> mainPages() const;
    std::vector<std::string> compilationPages() const; // "comps/comp001.html"

private:
    TempCatalogue folder_;
};

// The default catalogue, generated once per test program.
const GeneratedCatalogue& defaultCatalogue();

} // namespace morvane::testkit
