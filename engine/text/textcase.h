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

// foldByte of every byte, for folding one byte at a time where a loop over a whole text does not pay.
inline constexpr std::array<unsigned char, 256> kFoldedByte = [] {
    std::array<unsigned char, 256> table{};
    for (std::size_t c = 0; c < table.size(); ++c) {
        table[c] = foldByte(static_cast<unsigned char>(c));
    }
    return table;
}();

// For every byte, the bits in which the capitals folding to it differ from it; 0 for a byte no
// capital folds to.
inline constexpr std::array<unsigned char, 256> kCapitalBits = [] {
    std::array<unsigned char, 256> table{};
    for (std::size_t c = 0; c < kFoldedByte.size(); ++c) {
        table[kFoldedByte[c]] |= static_cast<unsigned char>(c ^ kFoldedByte[c]);
    }
    return table;
}();

// Every byte that folds to `small`, with these bits set, equals `small`: the letters and their
// capitals differ in one bit (0x20, or 0x10 for S caron, OE and Z caron), so for them only the two
// forms pass; for y diaeresis (0x9F and 0xFF differ in two bits) two other bytes pass as well.
constexpr unsigned char capitalBits(unsigned char small)
{
    return kCapitalBits[small];
}

// Writes the folded form of `text` to `out`, which must hold text.size() bytes.
void foldInto(std::string_view text, char* out);

std::string folded(std::string_view text);

} // namespace morvane
