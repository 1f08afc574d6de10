/*
 * Folds text one byte at a time through a 256-entry table, which is filled from foldByte() at
 * compile time.
 */
#include "engine/textcase.h"

namespace morvane {
namespace {

constexpr std::array<unsigned char, 256> makeFoldTable()
{
    std::array<unsigned char, 256> table{};
    for (std::size_t c = 0; c < table.size(); ++c) {
        table[c] = foldByte(static_cast<unsigned char>(c));
    }
    return table;
}

constexpr std::array<unsigned char, 256> kFoldTable = makeFoldTable();

} // namespace

void foldInto(std::string_view text, char* out)
{
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Without the cast to unsigned char, bytes from 0x80 up would be negative indexes where
        // char is signed.
        out[i] = static_cast<char>(kFoldTable[static_cast<unsigned char>(text[i])]);
    }
}

std::string folded(std::string_view text)
{
    std::string result(text.size(), '\0');
    foldInto(text, result.data());
    return result;
}

} // namespace morvane
