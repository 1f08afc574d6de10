/*
 * Converts UTF-8 text to Windows-1252, one byte for each character. encodeWindows1252 walks the
 * text, with decodeAt reading a code point and moving the position on, and byteFor finding its
 * byte. A malformed sequence or a character without a byte ends the whole conversion with an empty
 * optional.
 */
#include "windows1252.h"

#include <array>
#include <cstdint>

namespace morvane {
namespace {

struct ExtraCharacter {
    char32_t codePoint;
    unsigned char byte;
};

// The characters of the code page's 0x80 to 0x9F block that the catalogue uses; everything from
// U+00A0 to U+00FF maps onto the byte of the same value.
constexpr std::array<ExtraCharacter, 9> extraCharacters{{
    {U'\u20AC', 0x80}, {U'\u2026', 0x85}, {U'\u2018', 0x91}, {U'\u2019', 0x92}, {U'\u201C', 0x93},
    {U'\u201D', 0x94}, {U'\u2022', 0x95}, {U'\u2013', 0x96}, {U'\u2014', 0x97},
}};

// position must lie inside the text and moves only on success. The en dash E2 80 93 starts with 2,
// becomes 0x80 and then 0x2013. Four-byte sequences are refused, as the code page has no character
// that needs one.
std::optional<char32_t> decodeAt(std::string_view text, std::size_t& position)
{
    const auto lead = static_cast<unsigned char>(text[position]);
    std::size_t length = 0;
    char32_t value = 0;
    if (lead < 0x80) {
        ++position;
        return lead;
    }
    if ((lead & 0xE0) == 0xC0) {
        length = 2;
        value = lead & 0x1F;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3;
        value = lead & 0x0F;
    } else {
        return std::nullopt;
    }
    // Stops a sequence cut off at the end from being read past the text.
    if (position + length > text.size()) {
        return std::nullopt;
    }
    for (std::size_t i = 1; i < length; ++i) {
        const auto follower = static_cast<unsigned char>(text[position + i]);
        if ((follower & 0xC0) != 0x80) {
            return std::nullopt;
        }
        value = (value << 6) | (follower & 0x3F);
    }
    position += length;
    return value;
}

// U+0080 to U+009F have no entry and are refused.
std::optional<unsigned char> byteFor(char32_t codePoint)
{
    if (codePoint < 0x80 || (codePoint >= 0xA0 && codePoint <= 0xFF)) {
        return static_cast<unsigned char>(codePoint);
    }
    for (const auto& extra : extraCharacters) {
        if (extra.codePoint == codePoint) {
            return extra.byte;
        }
    }
    return std::nullopt;
}

} // namespace

std::optional<std::string> encodeWindows1252(std::string_view utf8)
{
    std::string bytes;
    // A character takes at least one byte in UTF-8 and exactly one here, so the result never
    // outgrows this.
    bytes.reserve(utf8.size());
    std::size_t position = 0;
    while (position < utf8.size()) {
        const auto codePoint = decodeAt(utf8, position);
        if (!codePoint) {
            return std::nullopt;
        }
        const auto byte = byteFor(*codePoint);
        if (!byte) {
            return std::nullopt;
        }
        bytes.push_back(static_cast<char>(*byte));
    }
    return bytes;
}

} // namespace morvane
