#include "engine/text/textcase.h"

namespace morvane {
namespace {

constexpr std::size_t kVectorStep = 16;

// The same folding as foldByte, in arithmetic without branches or table look-ups, so that the
// compiler turns the loop into vector code. `size` is a multiple of kVectorStep, so no byte is left
// to the slow one-at-a-time form of this arithmetic.
void foldVectorSteps(const unsigned char* in, std::size_t size, unsigned char* folded)
{
    for (std::size_t i = 0; i < size; ++i) {
        const unsigned char c = in[i];
        const unsigned char asciiCapital = static_cast<unsigned char>(c - 'A') < 26;
        const unsigned char latinCapital = (static_cast<unsigned char>(c - 0xC0) < 31) & (c != 0xD7);
        const unsigned char caronOrLigature = (c == 0x8A) | (c == 0x8C) | (c == 0x8E);
        const unsigned char yDiaeresis = c == 0x9F;
        folded[i] = static_cast<unsigned char>(c + ((asciiCapital | latinCapital) << 5) + (caronOrLigature << 4)
                                               + yDiaeresis * 0x60);
    }
}

} // namespace

// The vector loop takes the bulk, and the table the few bytes after the last whole step.
void foldInto(std::string_view text, char* out)
{
    const auto* in = reinterpret_cast<const unsigned char*>(text.data());
    auto* folded = reinterpret_cast<unsigned char*>(out);
    const std::size_t steps = text.size() / kVectorStep * kVectorStep;
    foldVectorSteps(in, steps, folded);
    for (std::size_t i = steps; i < text.size(); ++i) {
        folded[i] = kFoldedByte[in[i]];
    }
}

std::string folded(std::string_view text)
{
    std::string result(text.size(), '\0');
    foldInto(text, result.data());
    return result;
}

} // namespace morvane
