#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

namespace morvane {

// Letter case folding of Windows-1252 text: A-Z and the capitals 0xC0-0xDE (except the multiplication
// sign 0xD7) become their small forms, as do the four capitals of the 0x80 row (S caron, OE, Z caron,
// Y diaeresis). Every other byte stays. Folding keeps every byte at its place, so a position found in
// folded text is the same position in the original.
constexpr unsigned char foldByte(unsigned char c)
{
    if ((c >= 'A' && c <= 'Z') || (c >= 0xC0 && c <= 0xDE && c != 0xD7)) {
        return static_cast<unsigned char>(c + 0x20);
    }
    switch (c) {
    case 0x8A:
    case 0x8C:
    case 0x8E:
        return static_cast<unsigned char>(c + 0x10);
    case 0x9F:
        return 0xFF;
    default:
        return c;
    }
}

// Writes the folded form of `text` to `out`, which must hold text.size() bytes.
void foldInto(std::string_view text, char* out);

std::string folded(std::string_view text);

} // namespace morvane
