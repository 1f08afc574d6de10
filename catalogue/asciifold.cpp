#include "asciifold.h"

#include <string_view>

namespace morvane {
namespace {

// Base letters of U+00C0 to U+00FF, in order; '*' marks signs that are not letters.
constexpr std::string_view latin1Letters = "aaaaaaaceeeeiiiidnooooo*ouuuuytsaaaaaaaceeeeiiiidnooooo*ouuuuyty";

char lowerAscii(char c)
{
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

} // namespace

std::string foldToAscii(std::string_view utf8)
{
    std::string folded;
    folded.reserve(utf8.size());
    for (std::size_t i = 0; i < utf8.size(); ++i) {
        const auto byte = static_cast<unsigned char>(utf8[i]);
        if (byte < 0x80) {
            folded.push_back(lowerAscii(utf8[i]));
            continue;
        }
        // Two-byte sequences C3 80 to C3 BF are U+00C0 to U+00FF; other letters do not occur in our names.
        if (byte == 0xC3 && i + 1 < utf8.size()) {
            const auto follower = static_cast<unsigned char>(utf8[i + 1]);
            const char base = latin1Letters[follower - 0x80u];
            if (base != '*') {
                folded.push_back(base);
            }
            ++i;
        }
    }
    return folded;
}

std::string anchorName(std::string_view utf8Name)
{
    std::string anchor;
    for (const char c : foldToAscii(utf8Name)) {
        if ((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')) {
            anchor.push_back(c);
        }
    }
    return anchor;
}

} // namespace morvane
