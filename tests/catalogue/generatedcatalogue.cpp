/*
 * Generates a catalogue by running make-catalogue into a temporary folder, then answers questions
 * about it by reading the files back from disk. The constructor does the one program run, and the
 * reading methods go to the same folder at each call, with nothing cached between them. The three
 * page lists go through lines(), which takes its text from bytes().
 */
#include "tests/catalogue/generatedcatalogue.h"

#include "engine/text/linesplitter.h"
#include "tests/support/process.h"

#include <filesystem>
#include <stdexcept>

namespace morvane::testkit {

GeneratedCatalogue::GeneratedCatalogue(const std::vector<std::string>& options)
{
    std::vector<std::string> arguments = options;
    arguments.push_back(folder_.folder());
    const ProcessResult generated = runProgram("make-catalogue", arguments);
    // Throwing here means that no object exists for a run that failed, so the reading methods need
    // no check of their own.
    if (generated.exitCode != 0) {
        throw std::runtime_error("make-catalogue failed: " + generated.out + generated.err);
    }
}

const TempCatalogue& GeneratedCatalogue::dataFolder() const
{
    return folder_;
}

bool GeneratedCatalogue::exists(const std::string& relativePath) const
{
    return std::filesystem::is_regular_file(folder_.path(relativePath));
}

std::string GeneratedCatalogue::bytes(const std::string& relativePath) const
{
    return folder_.read(relativePath);
}

std::vector<std::string> GeneratedCatalogue::lines(const std::string& relativePath) const
{
    const std::string text = bytes(relativePath);
    std::vector<std::string> lines;
    for (LineSplitter splitter(text); !splitter.atEnd();) {
        lines.emplace_back(splitter.next());
    }
    return lines;
}

std::map<std::string, std::string> GeneratedCatalogue::everyFile() const
{
    const std::filesystem::path root = folder_.folder();
    std::map<std::string, std::string> files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
        if (entry.is_regular_file()) {
            files.emplace(std::filesystem::relative(entry.path(), root).generic_string(),
                          readBytes(entry.path().string()));
        }
    }
    return files;
}

std::vector<std::string> GeneratedCatalogue::indexPages() const
{
    return lines("bandfilelist.txt");
}

std::vector<std::string> GeneratedCatalogue::mainPages() const
{
    return lines("mainfilelist.txt");
}

std::vector<std::string> GeneratedCatalogue::compilationPages() const
{
    auto pages = lines("compfilelist.txt");
    // The prefix turns a list line into a path relative to the data folder, as exists() and
    // bytes() take it: comp001.html becomes comps/comp001.html.
    for (auto& page : pages) {
        page = "comps/" + page;
    }
    return pages;
}

const GeneratedCatalogue& defaultCatalogue()
{
    // Built at the first call; should the constructor throw, the next call tries again.
    static const GeneratedCatalogue catalogue;
    return catalogue;
}

} // namespace morvane::testkit
