/*
 * Builds both forms of the search text in one pass over the typed UTF-8, decoding a character at a
 * time and appending it to each form. Bad UTF-8 abandons the whole result, so no half-converted
 * text gets out.
 */
#include "engine/text/searchtext.h"

#include "engine/text/windows1252.h"

#include <cstdint>

namespace morvane {
namespace {

void appendEncoded(std::string& out, char32_t c)
{
    if (const auto byte = windows1252Byte(c)) {
        out.push_back(static_cast<char>(*byte));
    } else {
        // Alpha, U+03B1, has no byte in the code page and comes out as "&#945;".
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
        const auto c = decodeUtf8At(typed, pos);
        if (!c) {
            return std::nullopt;
        }
        appendEncoded(text.match, *c);
        // Escaping is decided on the typed character, so the ampersand of a numeric reference made
        // here is not escaped again.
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
        if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) {
            ++count;
        }
    }
    return count;
}

} // namespace morvane
