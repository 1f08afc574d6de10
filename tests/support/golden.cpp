/*
 * Compares pages byte for byte, describes the first difference for a person to read, and loads
 * expected pages from the golden folder.
 */
#include "tests/support/golden.h"

#include "tests/support/tempcatalogue.h"

#include <algorithm>

namespace morvane::testkit {
namespace {

// The line around an offset, with its line feed if it has one. The backward search starts one byte
// earlier, so a line feed belongs to the line it ends: in "ab\ncd", offset 2 gives "ab\n" and
// offset 3 gives "cd".
std::string_view lineAt(std::string_view text, std::size_t offset)
{
    const std::size_t start = text.rfind('\n', offset == 0 ? 0 : offset - 1);
    const std::size_t from = start == std::string_view::npos || offset == 0 ? 0 : start + 1;
    const std::size_t end = text.find('\n', offset);
    return text.substr(from, end == std::string_view::npos ? std::string_view::npos : end - from + 1);
}

// Spells out line ends, so that lines differing only in them look different in the message.
std::string visible(std::string_view text)
{
    std::string shown;
    for (const char c : text) {
        if (c == '\r') {
            shown += "\\r";
        } else if (c == '\n') {
            shown += "\\n";
        } else {
            shown += c;
        }
    }
    return shown;
}

} // namespace

testing::AssertionResult sameBytes(std::string_view actual, std::string_view expected)
{
    if (actual == expected) {
        return testing::AssertionSuccess();
    }
    // Given both ends, mismatch stops at the end of the shorter page, so the offset is valid in
    // both.
    const auto mismatch = std::mismatch(actual.begin(), actual.end(), expected.begin(), expected.end());
    const auto offset = static_cast<std::size_t>(mismatch.first - actual.begin());
    // Everything before the mismatch is equal, so this line number holds for both pages.
    const auto lineNumber = std::count(actual.begin(), mismatch.first, '\n') + 1;
    return testing::AssertionFailure() << "pages differ at byte " << offset << " (line " << lineNumber << ")\n"
                                       << "  actual:   " << visible(lineAt(actual, offset)) << "\n"
                                       << "  expected: " << visible(lineAt(expected, offset)) << "\n"
                                       << "  sizes: actual " << actual.size() << ", expected " << expected.size();
}

std::string golden(std::string_view name)
{
    return readBytes(sourcePath("golden/" + std::string(name)));
}

} // namespace morvane::testkit
