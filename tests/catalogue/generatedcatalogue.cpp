/*
 * Runs the catalogue generator through the shell into a scratch folder, then reads its files back
 * for tests. Construction does the generating and throws on any exit code but 0, so an object that
 * exists holds a finished catalogue. After that each call reads the disk again, and nothing is
 * cached. The page lists come from a list file read whole and cut by splitLines, and the free
 * comparison functions fold ASCII case only.
 */
#include "generatedcatalogue.h"

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>
#include <stdexcept>

#include <sys/wait.h>

namespace morvane::test {
namespace {

const std::string generator = std::string(MORVANE_BUILD_DIR) + "/make-catalogue";

std::string readWhole(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

char foldAscii(char c)
{
    // The arithmetic is done in int, hence the cast back. Bytes above 0x7F lie outside the range
    // and pass unchanged.
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

std::string folded(std::string_view text)
{
    std::string result(text);
    for (char& c : result) {
        c = foldAscii(c);
    }
    return result;
}

} // namespace

GeneratedCatalogue::GeneratedCatalogue(std::string options)
{
    const auto generated = run(options + " '" + scratch_.path().string() + "'");
    if (generated.exitCode != 0) {
        throw std::runtime_error("make-catalogue failed: " + generated.output);
    }
}

GeneratorRun GeneratedCatalogue::run(const std::string& arguments)
{
    // The log gets a folder of its own, so that it does not turn up among the catalogue's files in
    // everyFile().
    const ScratchFolder logFolder;
    const auto log = logFolder.path() / "output.txt";
    // The arguments stay unquoted so that the shell splits them into words. 2>&1 must follow the
    // redirection to the log, or standard error would go elsewhere.
    const auto command = "'" + generator + "' " + arguments + " > '" + log.string() + "' 2>&1";
    const int status = std::system(command.c_str());
    GeneratorRun result;
    // A failed system() call or a shell ended by a signal becomes -1, which the constructor also
    // takes as a failure.
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    result.output = readWhole(log);
    return result;
}

const std::filesystem::path& GeneratedCatalogue::folder() const
{
    return scratch_.path();
}

bool GeneratedCatalogue::exists(const std::string& relativePath) const
{
    return std::filesystem::is_regular_file(folder() / relativePath);
}

std::string GeneratedCatalogue::bytes(const std::string& relativePath) const
{
    return readWhole(folder() / relativePath);
}

std::vector<std::string> GeneratedCatalogue::lines(const std::string& relativePath) const
{
    return splitLines(bytes(relativePath));
}

std::map<std::string, std::string> GeneratedCatalogue::everyFile() const
{
    std::map<std::string, std::string> files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder())) {
        if (entry.is_regular_file()) {
            files.emplace(std::filesystem::relative(entry.path(), folder()).generic_string(), readWhole(entry.path()));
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
    for (auto& page : pages) {
        // The list names these pages relative to comps/, while callers expect paths from the data
        // folder.
        page = "comps/" + page;
    }
    return pages;
}

const GeneratedCatalogue& defaultCatalogue()
{
    static const GeneratedCatalogue catalogue;
    return catalogue;
}

std::vector<std::string> splitLines(std::string_view bytes)
{
    std::vector<std::string> lines;
    std::size_t start = 0;
    // "a\r\nb\nc\r" gives "a" and "b\nc": the CR at the end opens no empty last line. "a\r\rb"
    // does give an empty line in the middle.
    while (start < bytes.size()) {
        auto end = bytes.find('\r', start);
        if (end == std::string_view::npos) {
            lines.emplace_back(bytes.substr(start));
            break;
        }
        lines.emplace_back(bytes.substr(start, end - start));
        start = end + 1;
        if (start < bytes.size() && bytes[start] == '\n') {
            ++start;
        }
    }
    return lines;
}

std::size_t findLastIgnoringCase(std::string_view text, std::string_view needle)
{
    // Folding keeps the length, so the position found also holds in the text as given.
    return folded(text).rfind(folded(needle));
}

bool containsIgnoringCase(std::string_view text, std::string_view needle)
{
    return findLastIgnoringCase(text, needle) != std::string::npos;
}

} // namespace morvane::test
