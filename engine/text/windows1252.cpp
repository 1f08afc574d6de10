/*
 * Converts between Windows-1252 bytes, code points and UTF-8, with the code point as the middle
 * step in both directions. The two whole-text functions loop over the single-character ones:
 * encoding can fail and then returns nothing, while decoding has a character for every byte.
 * Control characters can also be written out as ASCII escapes.
 */
#include "engine/text/windows1252.h"

#include <array>

namespace morvane {
namespace {

// The characters of the bytes 0x80-0x9F. The five bytes the code page leaves undefined carry the
// C1 control of the same number, so those controls pass through unchanged.
constexpr std::array<char32_t, 32> kHighRow = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

constexpr std::array<char, 16> kHexDigits = {'0', '1', '2', '3', '4', '5', '6', '7',
                                             '8', '9', 'a', 'b', 'c', 'd', 'e', 'f'};

} // namespace

std::optional<unsigned char> windows1252Byte(char32_t c)
{
    // Outside 0x80-0x9F the byte and the code point are the same number. Inside it only the table
    // counts: U+20AC is at index 0 and gives 0x80, while U+0080 is not in the table and gives
    // empty.
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) {
        return static_cast<unsigned char>(c);
    }
    for (std::size_t i = 0; i < kHighRow.size(); ++i) {
        if (kHighRow[i] == c) {
            return static_cast<unsigned char>(0x80 + i);
        }
    }
    return std::nullopt;
}

char32_t windows1252Character(unsigned char byte)
{
    return byte >= 0x80 && byte < 0xA0 ? kHighRow[byte - 0x80] : byte;
}

// The caller must pass a position inside the text, since the lead byte is read unchecked. On
// failure the position stays where it was, so a loop must stop there or it would try the same byte
// forever.
std::optional<char32_t> decodeUtf8At(std::string_view text, std::size_t& position)
{
    const auto byteAt = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byteAt(position);
    std::size_t length = 0;
    char32_t c = 0;
    // The least code point that needs this many bytes; a smaller result means an overlong form.
    char32_t smallest = 0;
    if (lead < 0x80) {
        ++position;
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
    if (position + length > text.size()) {
        return std::nullopt;
    }
    for (std::size_t i = 1; i < length; ++i) {
        const unsigned char next = byteAt(position + i);
        if ((next & 0xC0) != 0x80) {
            return std::nullopt;
        }
        // Each following byte adds six bits: E2 82 AC goes from 0x2 to 0x82 to 0x20AC.
        c = (c << 6) | (next & 0x3F);
    }
    // C0 80 has the right bit pattern but yields 0, below 0x80, and is refused here, as are
    // surrogates and values past the Unicode range.
    if (c < smallest || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) {
        return std::nullopt;
    }
    position += length;
    return c;
}

void appendUtf8(std::string& out, char32_t c)
{
    const auto put = [&](unsigned value) { out.push_back(static_cast<char>(value)); };
    if (c < 0x80) {
        put(c);
    } else if (c < 0x800) {
        put(0xC0 | (c >> 6));
        put(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        put(0xE0 | (c >> 12));
        put(0x80 | ((c >> 6) & 0x3F));
        put(0x80 | (c & 0x3F));
    } else {
        put(0xF0 | (c >> 18));
        put(0x80 | ((c >> 12) & 0x3F));
        put(0x80 | ((c >> 6) & 0x3F));
        put(0x80 | (c & 0x3F));
    }
}

std::optional<std::string> encodeWindows1252(std::string_view utf8)
{
    std::string bytes;
    // A character takes at least one byte in UTF-8 and exactly one in the code page, so this is
    // always enough room.
    bytes.reserve(utf8.size());
    std::size_t position = 0;
    while (position < utf8.size()) {
        const auto c = decodeUtf8At(utf8, position);
        const auto byte = c ? windows1252Byte(*c) : std::nullopt;
        if (!byte) {
            return std::nullopt;
        }
        bytes.push_back(static_cast<char>(*byte));
    }
    return bytes;
}

std::string decodeWindows1252(std::string_view bytes)
{
    std::string utf8;
    // Only a lower bound: a byte such as 0x80 grows to three in UTF-8, and the string then grows
    // by itself.
    utf8.reserve(bytes.size());
    for (const char byte : bytes) {
        appendUtf8(utf8, windows1252Character(static_cast<unsigned char>(byte)));
    }
    return utf8;
}

bool isControlCharacter(char32_t c)
{
    return c < 0x20 || (c >= 0x7F && c < 0xA0);
}

void appendEscapedControl(std::string& out, char32_t c)
{
    switch (c) {
    case '\b':
        out += "\\b";
        return;
    case '\f':
        out += "\\f";
        return;
    case '\n':
        out += "\\n";
        return;
    case '\r':
        out += "\\r";
        return;
    case '\t':
        out += "\\t";
        return;
    default:
        out += "\\u00";
        out += kHexDigits[(c >> 4) & 0xF];
        out += kHexDigits[c & 0xF];
    }
}

} // namespace morvane
