#include "engine/bandindex/bandfinder.h"

#include "engine/text/textcase.h"
#include "engine/text/windows1252.h"

#include <algorithm>
#include <array>
#include <optional>
#include <tuple>
#include <utility>

namespace morvane {
namespace {

constexpr void setPlain(std::array<std::string_view, 256>& table, unsigned char first, unsigned char last,
                        std::string_view plain)
{
    for (unsigned c = first; c <= last; ++c) {
        table[c] = plain;
    }
}

// The small letters of the code page with an accent, or written as one letter for two (æ, œ, ß),
// as a reader types them without it. Every other byte stands for itself.
constexpr std::array<std::string_view, 256> kWithoutAccent = [] {
    std::array<std::string_view, 256> table{};
    setPlain(table, 0x9A, 0x9A, "s");  // s caron
    setPlain(table, 0x9C, 0x9C, "oe"); // oe ligature
    setPlain(table, 0x9E, 0x9E, "z");  // z caron
    setPlain(table, 0xDF, 0xDF, "ss"); // sharp s
    setPlain(table, 0xE0, 0xE5, "a");
    setPlain(table, 0xE6, 0xE6, "ae");
    setPlain(table, 0xE7, 0xE7, "c");
    setPlain(table, 0xE8, 0xEB, "e");
    setPlain(table, 0xEC, 0xEF, "i");
    setPlain(table, 0xF1, 0xF1, "n");
    setPlain(table, 0xF2, 0xF6, "o");
    setPlain(table, 0xF8, 0xF8, "o"); // o with stroke
    setPlain(table, 0xF9, 0xFC, "u");
    setPlain(table, 0xFD, 0xFD, "y");
    setPlain(table, 0xFF, 0xFF, "y");
    return table;
}();

bool isSpace(char32_t c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\f' || c == '\r' || c == 0xA0;
}

void appendCompared(std::string& out, char32_t c)
{
    const std::optional<unsigned char> byte = windows1252Byte(c);
    if (!byte) {
        appendUtf8(out, c);
        return;
    }
    const unsigned char small = kFoldedByte[*byte];
    const std::string_view plain = kWithoutAccent[small];
    if (plain.empty()) {
        appendUtf8(out, windows1252Character(small));
    } else {
        out += plain;
    }
}

// Letters and digits; what a word is made of. Characters beyond the code page's letters count as
// letters unless they are punctuation or symbols.
bool isWordCharacter(char32_t c)
{
    if (c < 0x80) {
        return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
    }
    if (c < 0xC0) {
        return c == 0xAA || c == 0xB5 || c == 0xBA;
    }
    if (c == 0xD7 || c == 0xF7) {
        return false;
    }
    return !(c >= 0x2000 && c <= 0x2BFF) && !(c >= 0x3000 && c <= 0x303F);
}

// The character that ends just before `at` in UTF-8 `text`.
char32_t characterBefore(std::string_view text, std::size_t at)
{
    std::size_t start = at - 1;
    while (start > 0 && (static_cast<unsigned char>(text[start]) & 0xC0) == 0x80) {
        --start;
    }
    return decodeUtf8At(text, start).value_or(' ');
}

} // namespace

std::string BandFinder::comparedForm(std::string_view text)
{
    std::string form;
    form.reserve(text.size());
    bool spaceBefore = false;
    for (std::size_t at = 0; at < text.size();) {
        const std::optional<char32_t> decoded = decodeUtf8At(text, at);
        // Not UTF-8: the byte is taken for one of the code page.
        const char32_t c = decoded ? *decoded : windows1252Character(static_cast<unsigned char>(text[at++]));
        if (isSpace(c)) {
            spaceBefore = !form.empty();
            continue;
        }
        if (spaceBefore) {
            form += ' ';
            spaceBefore = false;
        }
        appendCompared(form, c);
    }
    // A space typed last keeps its place: "ann " asks for a word "ann", not "anna".
    if (spaceBefore) {
        form += ' ';
    }
    return form;
}

BandFinder::BandFinder(std::vector<BandIndexEntry> entries)
{
    std::vector<std::pair<std::string, BandIndexEntry>> keyed;
    keyed.reserve(entries.size());
    for (BandIndexEntry& entry : entries) {
        std::string key = comparedForm(entry.name);
        keyed.emplace_back(std::move(key), std::move(entry));
    }
    const auto order = [](const auto& item) { return std::tie(item.first, item.second.name, item.second.link); };
    std::sort(keyed.begin(), keyed.end(), [&](const auto& a, const auto& b) { return order(a) < order(b); });
    keyed.erase(std::unique(keyed.begin(), keyed.end(),
                            [&](const auto& a, const auto& b) { return order(a) == order(b); }),
                keyed.end());

    entries_.reserve(keyed.size());
    keyStarts_.reserve(keyed.size() + 1);
    for (auto& [key, entry] : keyed) {
        keyStarts_.push_back(keys_.size());
        keys_ += key;
        keys_ += '\n';
        entries_.push_back(std::move(entry));
    }
    keyStarts_.push_back(keys_.size());
}

std::string_view BandFinder::keyOf(std::size_t entry) const
{
    return std::string_view(keys_).substr(keyStarts_[entry], keyStarts_[entry + 1] - keyStarts_[entry] - 1);
}

std::vector<const BandIndexEntry*> BandFinder::find(std::string_view typed, std::size_t most) const
{
    const std::string key = comparedForm(typed);
    if (key.empty() || most == 0) {
        return {};
    }
    const std::vector<std::size_t> beginning = beginningWith(key, most);
    std::vector<std::size_t> atWords;
    std::vector<std::size_t> within;
    if (beginning.size() < most) {
        collectInside(key, most - beginning.size(), atWords, within);
    }
    std::vector<const BandIndexEntry*> found;
    for (const std::vector<std::size_t>* group : {&beginning, &std::as_const(atWords), &std::as_const(within)}) {
        for (const std::size_t entry : *group) {
            if (found.size() < most) {
                found.push_back(&entries_[entry]);
            }
        }
    }
    return found;
}

// The names in order, so those that begin with the key stand together from the first not below it.
std::vector<std::size_t> BandFinder::beginningWith(std::string_view key, std::size_t most) const
{
    std::size_t low = 0;
    std::size_t high = entries_.size();
    while (low < high) {
        const std::size_t middle = low + (high - low) / 2;
        if (keyOf(middle) < key) {
            low = middle + 1;
        } else {
            high = middle;
        }
    }
    std::vector<std::size_t> beginning;
    for (std::size_t entry = low; entry < entries_.size() && beginning.size() < most && keyOf(entry).starts_with(key);
         ++entry) {
        beginning.push_back(entry);
    }
    return beginning;
}

// One pass over every form at once, hit after hit: a name with the key at a word's start is done with
// at that hit; one that holds it only inside words is known only once the hits have passed its end.
// The pass ends early once enough names have a word that begins with the key.
void BandFinder::collectInside(std::string_view key, std::size_t most, std::vector<std::size_t>& atWords,
                               std::vector<std::size_t>& within) const
{
    const std::string_view keys = keys_;
    constexpr std::size_t kNone = std::string_view::npos;
    std::size_t holder = kNone; // the name of the last hit, when that was inside a word
    const auto settleHolder = [&] {
        if (holder != kNone && within.size() < most) {
            within.push_back(holder);
        }
        holder = kNone;
    };
    std::size_t entry = 0;
    for (std::size_t hit = keys.find(key); hit != kNone;) {
        while (keyStarts_[entry + 1] <= hit) {
            ++entry;
        }
        if (holder != entry) {
            settleHolder();
        }
        const std::size_t start = keyStarts_[entry];
        const std::size_t next = keyStarts_[entry + 1];
        if (hit == start) {
            // Found among the names that begin with the key.
            hit = keys.find(key, next);
        } else if (!isWordCharacter(characterBefore(keys, hit))) {
            holder = kNone;
            atWords.push_back(entry);
            if (atWords.size() == most) {
                return;
            }
            hit = keys.find(key, next);
        } else {
            holder = entry;
            hit = keys.find(key, hit + 1);
        }
    }
    settleHolder();
}

} // namespace morvane
