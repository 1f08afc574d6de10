#pragma once

#include "scratchfolder.h"

#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace morvane::test {

struct GeneratorRun {
    int exitCode = -1;
    std::string output; // standard output and standard error together
};

// Runs the built make-catalogue and reads what it wrote, with the catalogue's own line rule.
class GeneratedCatalogue final {
public:
    // Generates into a scratch folder; `options` go before the folder on the command line.
    explicit GeneratedCatalogue(std::string options = {});

    static GeneratorRun run(const std::string& arguments);

    const std::filesystem::path& folder() const;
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
    ScratchFolder scratch_;
};

// The default catalogue, generated once per test program.
const GeneratedCatalogue& defaultCatalogue();

// A line ends at CR, and an LF right after it goes with it; a lone LF stays inside the line.
std::vector<std::string> splitLines(std::string_view bytes);

// Letter case ignored for A to Z, as the search scopes compare.
std::size_t findLastIgnoringCase(std::string_view text, std::string_view needle);
bool containsIgnoringCase(std::string_view text, std::string_view needle);

} // namespace morvane::test
