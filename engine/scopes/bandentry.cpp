#include "engine/scopes/bandentry.h"

#include "engine/match/matcher.h"
#include "engine/text/textcase.h"
#include "engine/text/windows1252.h"

#include <algorithm>
#include <array>
#include <charconv>

namespace morvane {
namespace {

constexpr char32_t kReplacementCharacter = 0xFFFD;

const Needle& entryMarker()
{
    static const Needle marker(kBandEntryMarker);
    return marker;
}

bool isSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\f' || c == '\r';
}

std::size_t skipSpaces(std::string_view text, std::size_t at)
{
    while (at < text.size() && isSpace(text[at])) {
        ++at;
    }
    return at;
}

std::string_view trimmed(std::string_view text)
{
    const std::size_t start = skipSpaces(text, 0);
    std::size_t end = text.size();
    while (end > start && isSpace(text[end - 1])) {
        --end;
    }
    return text.substr(start, end - start);
}

struct NamedReference {
    std::string_view name;
    char32_t character;
};

// The references a page writes for the characters that markup reserves, and the non-breaking space.
constexpr std::array kNamedReferences{
    NamedReference{"amp", '&'},  NamedReference{"lt", '<'},    NamedReference{"gt", '>'},
    NamedReference{"quot", '"'}, NamedReference{"apos", '\''}, NamedReference{"nbsp", 0xA0},
};

// A numeric reference's character. As in HTML, numbers 128-159 name the characters of the code page
// at those bytes, and numbers that name no character stand for the replacement character.
char32_t numberedCharacter(std::uint32_t number)
{
    if (number >= 0x80 && number < 0xA0) {
        return windows1252Character(static_cast<unsigned char>(number));
    }
    if (number == 0 || number > 0x10FFFF || (number >= 0xD800 && number <= 0xDFFF)) {
        return kReplacementCharacter;
    }
    return number;
}

// The character of the reference "&...;" at the start of `text`, with its length; none when `text`
// starts with no reference read here, and the "&" is then an ampersand like any other.
std::optional<std::pair<char32_t, std::size_t>> referenceAt(std::string_view text)
{
    const std::size_t end = text.find(';');
    if (end == std::string_view::npos || end < 2) {
        return std::nullopt;
    }
    const std::string_view body = text.substr(1, end - 1);
    if (body[0] == '#') {
        const bool hex = body.size() > 1 && (body[1] == 'x' || body[1] == 'X');
        const std::string_view digits = body.substr(hex ? 2 : 1);
        std::uint32_t number = 0;
        const auto [rest, error] = std::from_chars(digits.data(), digits.data() + digits.size(), number, hex ? 16 : 10);
        if (digits.empty() || rest != digits.data() + digits.size()) {
            return std::nullopt;
        }
        return std::pair{error == std::errc() ? numberedCharacter(number) : kReplacementCharacter, end + 1};
    }
    for (const NamedReference& reference : kNamedReferences) {
        if (body == reference.name) {
            return std::pair{reference.character, end + 1};
        }
    }
    return std::nullopt;
}

// Catalogue text as UTF-8, its character references read.
std::string readText(std::string_view bytes)
{
    std::string text;
    text.reserve(bytes.size());
    for (std::size_t at = 0; at < bytes.size();) {
        if (bytes[at] == '&') {
            if (const auto reference = referenceAt(bytes.substr(at))) {
                appendUtf8(text, reference->first);
                at += reference->second;
                continue;
            }
        }
        appendUtf8(text, windows1252Character(static_cast<unsigned char>(bytes[at])));
        ++at;
    }
    return text;
}

// The text of markup as a page shows it: tags left out, white space run together.
std::string shownText(std::string_view markup)
{
    std::string bytes;
    bool spaceBefore = false;
    for (std::size_t at = 0; at < markup.size(); ++at) {
        if (markup[at] == '<') {
            at = markup.find('>', at);
            if (at == std::string_view::npos) {
                break;
            }
        } else if (isSpace(markup[at])) {
            spaceBefore = !bytes.empty();
        } else {
            if (spaceBefore) {
                bytes += ' ';
                spaceBefore = false;
            }
            bytes += markup[at];
        }
    }
    return readText(bytes);
}

// Whether an attribute's name is `small`, written in small letters, in any case.
bool isNamed(std::string_view attribute, std::string_view small)
{
    return std::ranges::equal(attribute, small, [](char c, char letter) {
        return kFoldedByte[static_cast<unsigned char>(c)] == static_cast<unsigned char>(letter);
    });
}

// An opening link tag: where it ends and the address it links to, if it names one.
struct LinkTag {
    std::size_t end = 0;
    std::optional<std::string_view> address;
};

// Reads the attributes from `at`, just after "<a", to the end of the tag; none when the tag has no
// end.
std::optional<LinkTag> linkTagFrom(std::string_view line, std::size_t at)
{
    std::optional<std::string_view> address;
    for (;;) {
        while (at < line.size() && (isSpace(line[at]) || line[at] == '/')) {
            ++at;
        }
        if (at >= line.size()) {
            return std::nullopt;
        }
        if (line[at] == '>') {
            break;
        }
        const std::size_t nameStart = at;
        while (at < line.size() && !isSpace(line[at]) && line[at] != '=' && line[at] != '>' && line[at] != '/') {
            ++at;
        }
        const std::string_view name = line.substr(nameStart, at - nameStart);
        at = skipSpaces(line, at);
        std::string_view value;
        if (at < line.size() && line[at] == '=') {
            at = skipSpaces(line, at + 1);
            if (at < line.size() && (line[at] == '"' || line[at] == '\'')) {
                const std::size_t close = line.find(line[at], at + 1);
                if (close == std::string_view::npos) {
                    return std::nullopt;
                }
                value = line.substr(at + 1, close - at - 1);
                at = close + 1;
            } else {
                const std::size_t valueStart = at;
                while (at < line.size() && !isSpace(line[at]) && line[at] != '>') {
                    ++at;
                }
                value = line.substr(valueStart, at - valueStart);
            }
        }
        if (!address && isNamed(name, "href")) {
            address = value;
        }
    }
    return LinkTag{at + 1, address};
}

// Where the first link tag at or after `from` opens ("<a" and a space), or kNotFound.
std::size_t linkOpening(std::string_view line, std::size_t from)
{
    static const Needle opening("<a");
    for (std::size_t at = opening.findIn(line, from); at != kNotFound; at = opening.findIn(line, at + 1)) {
        if (at + 2 < line.size() && isSpace(line[at + 2])) {
            return at;
        }
    }
    return kNotFound;
}

// The first link tag with an address at or after `from`; a tag without one, as an anchor's name,
// is passed over.
std::optional<LinkTag> addressedLinkFrom(std::string_view line, std::size_t from)
{
    for (std::size_t opening = linkOpening(line, from); opening != kNotFound;) {
        const std::optional<LinkTag> tag = linkTagFrom(line, opening + 2);
        if (!tag || tag->address) {
            return tag;
        }
        opening = linkOpening(line, tag->end);
    }
    return std::nullopt;
}

} // namespace

bool isBandEntryLine(std::string_view line)
{
    return contains(line, entryMarker());
}

// Exact comparisons, as the index pages write these tags. No pass makes the text of a later one, so
// leaving one out changes nothing where the line cannot hold its text.
std::string cleanedBandEntry(std::string_view line, bool mayHoldSpaces, bool mayHoldSuperscripts)
{
    std::string cleaned(line);
    if (mayHoldSpaces) {
        cleaned = replacedAll(cleaned, "&nbsp;", " ");
    }
    if (mayHoldSuperscripts) {
        cleaned = replacedAll(cleaned, "<SUP>", "");
        cleaned = replacedAll(cleaned, "</SUP>", "");
    }
    return cleaned;
}

std::optional<LinkedBand> entryLinkOf(std::string_view cleanedLine)
{
    const std::size_t marker = entryMarker().findLastIn(cleanedLine);
    if (marker == kNotFound) {
        return std::nullopt;
    }
    const std::optional<LinkTag> tag = addressedLinkFrom(cleanedLine, marker + entryMarker().size());
    if (!tag) {
        return std::nullopt;
    }
    static const Needle closing("</a");
    const std::size_t end = closing.findIn(cleanedLine, tag->end);
    if (end == kNotFound) {
        return std::nullopt;
    }
    return LinkedBand{.link = *tag->address, .band = cleanedLine.substr(tag->end, end - tag->end)};
}

std::optional<BandIndexEntry> bandIndexEntryOf(std::string_view cleanedLine)
{
    const std::optional<LinkedBand> linked = entryLinkOf(cleanedLine);
    if (!linked) {
        return std::nullopt;
    }
    BandIndexEntry entry{.name = shownText(linked->band), .link = std::string(trimmed(readText(linked->link)))};
    if (entry.name.empty() || entry.link.empty()) {
        return std::nullopt;
    }
    return entry;
}

} // namespace morvane
