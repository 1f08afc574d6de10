/*
 * Turns typed UTF-8 into two Windows-1252 texts, one for matching and one for display in HTML.
 * encodeSearchText decodes one code point at a time and appends it to both; they differ only where
 * the display text takes an entity. Characters outside the code page become numeric references in
 * both.
 */
#include "engine/searchtext.h"

#include <array>
#include <cstdint>

namespace morvane {
namespace {

// Code points of the Windows-1252 bytes 0x80-0x9F. The five bytes the code page leaves undefined
// carry the C1 control of the same number, so those controls pass through unchanged.
constexpr std::array<char32_t, 32> kHighRow = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

std::optional<unsigned char> windows1252Byte(char32_t c)
{
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) {
        return static_cast<unsigned char>(c);
    }
    // The index in the table gives the byte: 0x20AC stands at index 0 and becomes 0x80, 0x0178 at
    // index 31 becomes 0x9F.
    for (std::size_t i = 0; i < kHighRow.size(); ++i) {
        if (kHighRow[i] == c) {
            return static_cast<unsigned char>(0x80 + i);
        }
    }
    return std::nullopt;
}

// Decodes the next code point of `text` at `pos`, advancing `pos`; empty on invalid UTF-8.
std::optional<char32_t> decodeNext(std::string_view text, std::size_t& pos)
{
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(pos);
    std::size_t length = 0;
    char32_t c = 0;
    char32_t smallest = 0;
    if (lead < 0x80) {
        ++pos;
        return lead;
    } else if ((lead & 0xE0) == 0xC0) {
        length = 2, c = lead & 0x1F, smallest = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3, c = lead & 0x0F, smallest = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4, c = lead & 0x07, smallest = 0x10000;
    } else {
        return std::nullopt;
    }
    if (pos + length > text.size()) {
        return std::nullopt;
    }
    for (std::size_t i = 1; i < length; ++i) {
        const unsigned char next = byte(pos + i);
        if ((next & 0xC0) != 0x80) {
            return std::nullopt;
        }
        // Each following byte adds six bits: E2 82 AC goes from 0x02 over 0x82 to 0x20AC.
        c = (c << 6) | (next & 0x3F);
    }
    // Refuses overlong forms, surrogates and values past the Unicode range. C0 AF would decode to
    // 0x2F, below the 0x80 that two bytes must reach.
    if (c < smallest || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) {
        return std::nullopt;
    }
    // Moved only on success; on invalid input pos still points at the lead byte.
    pos += length;
    return c;
}

void appendEncoded(std::string& out, char32_t c)
{
    if (const auto byte = windows1252Byte(c)) {
        out.push_back(static_cast<char>(*byte));
    } else {
        out += "&#" + std::to_string(static_cast<std::uint32_t>(c)) + ";";
    }
}

std::string_view htmlEntity(char32_t c)
{
    switch (c) {
    case '&':
        return "&amp;";
    case '<':
        return "&lt;";
    case '>':
        return "&gt;";
    case '"':
        return "&quot;";
    default:
        return {};
    }
}

} // namespace

std::optional<SearchText> encodeSearchText(std::string_view typed)
{
    SearchText text;
    std::size_t pos = 0;
    while (pos < typed.size()) {
        const auto c = decodeNext(typed, pos);
        if (!c) {
            // One invalid sequence rejects the whole input, while empty input gives two empty
            // texts.
            return std::nullopt;
        }
        appendEncoded(text.match, *c);
        // Typed "<" stays "<" in match but becomes "&lt;" in display.
        if (const std::string_view entity = htmlEntity(*c); !entity.empty()) {
            text.display += entity;
        } else {
            appendEncoded(text.display, *c);
        }
    }
    return text;
}

std::size_t countCharacters(std::string_view typed)
{
    std::size_t count = 0;
    for (const char c : typed) {
        // Counts the bytes that are not continuation bytes, so C3 A9 counts as one character. The
        // input is not validated here.
        if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) {
            ++count;
        }
    }
    return count;
}

} // namespace morvane
