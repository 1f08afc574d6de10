#include "engine/match/matcher.h"

#include "engine/text/textcase.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <utility>

namespace morvane {
namespace {

constexpr std::array<unsigned char, 256> makeByteCommonness()
{
    std::array<unsigned char, 256> commonness{};
    for (auto& value : commonness) {
        value = 40;
    }
    for (int c = 0x20; c < 0x7F; ++c) {
        commonness[static_cast<std::size_t>(c)] = 60;
    }
    for (int c = '0'; c <= '9'; ++c) {
        commonness[static_cast<std::size_t>(c)] = 130;
    }
    // English letters by frequency, then the bytes of markup and line ends.
    constexpr std::string_view kByFrequency = " etaoinsrhldcumfpgwybvkxjqz";
    for (std::size_t i = 0; i < kByFrequency.size(); ++i) {
        commonness[static_cast<unsigned char>(kByFrequency[i])] = static_cast<unsigned char>(250 - 6 * i);
    }
    for (const char c : std::string_view("<>/\"=")) {
        commonness[static_cast<unsigned char>(c)] = 238;
    }
    for (const char c : std::string_view("\r\n,.")) {
        commonness[static_cast<unsigned char>(c)] = 150;
    }
    return commonness;
}

// How common a byte is in folded catalogue pages, roughly: running English text inside HTML markup.
// Higher is more common; only the order matters.
constexpr std::array<unsigned char, 256> kByteCommonness = makeByteCommonness();

unsigned byteCommonness(char folded)
{
    return kByteCommonness[static_cast<unsigned char>(folded)];
}

std::string capitalBitsOf(std::string_view folded)
{
    std::string bits;
    for (const char c : folded) {
        bits.push_back(static_cast<char>(capitalBits(static_cast<unsigned char>(c))));
    }
    return bits;
}

// Where a cut's value starts: `skip` characters after the last occurrence of `marker`, or the
// text's end when the marker is absent.
std::size_t cutStart(std::string_view text, const Needle& marker, std::size_t skip)
{
    const std::size_t position = findLast(text, marker);
    return position == kNotFound ? text.size() : position + marker.size() + skip;
}

std::string_view restFrom(std::string_view text, std::size_t start)
{
    return start < text.size() ? text.substr(start) : std::string_view{};
}

} // namespace

std::size_t rarestByteOffset(std::string_view folded)
{
    std::size_t rarest = 0;
    for (std::size_t i = 1; i < folded.size(); ++i) {
        if (byteCommonness(folded[i]) < byteCommonness(folded[rarest])) {
            rarest = i;
        }
    }
    return rarest;
}

std::size_t rarestOffsetAfterTheFirst(std::string_view folded, std::size_t reach)
{
    const std::size_t within = std::min(folded.size(), reach);
    return within > 1 ? 1 + rarestByteOffset(folded.substr(1, within - 1)) : 0;
}

CandidateFilter::Probe probeAt(std::string_view folded, std::size_t offset)
{
    const auto byte = static_cast<unsigned char>(folded[offset]);
    return {static_cast<std::uint8_t>(offset), capitalBits(byte), byte};
}

Needle::Needle(std::string_view text)
    : text_(text),
      folded_(morvane::folded(text)),
      rareOffset_(rarestByteOffset(folded_)),
      rareCapitalBits_(folded_.empty() ? 0 : capitalBits(static_cast<unsigned char>(folded_[rareOffset_]))),
      words_(inWords(folded_)),
      capitalWords_(inWords(capitalBitsOf(folded_))),
      lastWordBytes_(folded_.empty() ? 0 : inWords(std::string((folded_.size() - 1) % kWordSize + 1, '\xFF')).front()),
      // An empty needle has no words to compare.
      byWords_(!folded_.empty() && folded_.find('\xFF') == std::string::npos),
      foundWhole_(folded_.size() == 1 && rareCapitalBits_ == 0),
      probes_(probePairOf(folded_))
{
}

ProbePair Needle::probePairOf(std::string_view folded)
{
    if (folded.empty()) {
        return ProbePair({}, {}, ProbePair::Lanes::Scalar);
    }
    // The offsets fit the probe's byte: a longer needle is probed within its first bytes.
    return ProbePair(probeAt(folded, 0), probeAt(folded, rarestOffsetAfterTheFirst(folded, UINT8_MAX + 1)));
}

// `bytes` in words, the last one padded with zeros.
std::vector<std::uint64_t> Needle::inWords(std::string bytes)
{
    bytes.resize((bytes.size() + kWordSize - 1) / kWordSize * kWordSize, '\0');
    std::vector<std::uint64_t> words;
    for (std::size_t at = 0; at < bytes.size(); at += kWordSize) {
        words.push_back(wordAt(bytes.data() + at));
    }
    return words;
}

// Near the end of a text, and for needles holding y diaeresis.
bool Needle::bytesFoldTo(const char* at) const
{
    return std::equal(folded_.begin(), folded_.end(), at, [](char small, char c) {
        return kFoldedByte[static_cast<unsigned char>(c)] == static_cast<unsigned char>(small);
    });
}

std::size_t Needle::findIn(std::string_view text, std::size_t from) const
{
    const std::size_t size = folded_.size();
    if (from > text.size() || text.size() - from < size) {
        return kNotFound;
    }
    if (size == 0) {
        return from;
    }
    const std::size_t last = text.size() - size;
    if (scansFor(last - from)) {
        // The probes lie within the needle, so they read nothing beyond the text.
        for (std::size_t start = from;; ++start) {
            start = probes_.next(text, start, last + 1);
            if (start > last) {
                return kNotFound;
            }
            if (standsAt(text, start)) {
                return start;
            }
        }
    }
    for (std::size_t start = from; start <= last; ++start) {
        // Skip to the next candidate: the plain byte search finds a byte without capitals, a word at
        // a time finds one in either case.
        const char* const rareBytes = text.data() + rareOffset_;
        if (rareCapitalBits_ == 0) {
            const void* found = std::memchr(rareBytes + start, folded_[rareOffset_], last - start + 1);
            if (found == nullptr) {
                return kNotFound;
            }
            start = static_cast<std::size_t>(static_cast<const char*>(found) - rareBytes);
        } else {
            start = nextPassing(rareBytes, start, last + 1);
            if (start > last) {
                return kNotFound;
            }
        }
        if (foundWhole_ || standsAt(text, start)) {
            return start;
        }
    }
    return kNotFound;
}

// Whether the byte, with the rare byte's capital bits set, equals the rare byte.
bool Needle::passes(char byte) const
{
    return (static_cast<unsigned char>(byte) | rareCapitalBits_) == static_cast<unsigned char>(folded_[rareOffset_]);
}

// Eight bytes at a time: a word holds a byte that passes exactly when, with the bits set and the rare
// byte taken away, one of its bytes is zero.
bool Needle::mayPass(const char* word) const
{
    constexpr std::uint64_t kOnes = 0x0101010101010101;
    constexpr std::uint64_t kHighs = 0x8080808080808080;
    const std::uint64_t left =
        (wordAt(word) | kOnes * rareCapitalBits_) ^ kOnes * static_cast<unsigned char>(folded_[rareOffset_]);
    return ((left - kOnes) & ~left & kHighs) != 0;
}

// The first position in [from, end) of `bytes` whose byte passes; `end` if none.
std::size_t Needle::nextPassing(const char* bytes, std::size_t from, std::size_t end) const
{
    std::size_t at = from;
    while (at + kWordSize <= end && !mayPass(bytes + at)) {
        at += kWordSize;
    }
    while (at < end && !passes(bytes[at])) {
        ++at;
    }
    return at;
}

// The last position in [0, end) of `bytes` whose byte passes, or kNotFound.
std::size_t Needle::lastPassing(const char* bytes, std::size_t end) const
{
    std::size_t at = end;
    while (at >= kWordSize && !mayPass(bytes + at - kWordSize)) {
        at -= kWordSize;
    }
    while (at > 0 && !passes(bytes[at - 1])) {
        --at;
    }
    return at > 0 ? at - 1 : kNotFound;
}

std::size_t Needle::findLastIn(std::string_view text) const
{
    const std::size_t size = folded_.size();
    if (text.size() < size) {
        return kNotFound;
    }
    if (size == 0) {
        return text.size();
    }
    if (scansFor(text.size() - size)) {
        for (std::size_t end = text.size() - size + 1;;) {
            const std::size_t start = probes_.previous(text, 0, end);
            if (start == end) {
                return kNotFound;
            }
            if (standsAt(text, start)) {
                return start;
            }
            end = start;
        }
    }
    // As findIn, from the end: the candidates start in [0, end).
    const char* const rareBytes = text.data() + rareOffset_;
    for (std::size_t end = text.size() - size + 1; end > 0; --end) {
        std::size_t start = 0;
        if (rareCapitalBits_ == 0) {
            const void* found = ::memrchr(rareBytes, folded_[rareOffset_], end);
            if (found == nullptr) {
                return kNotFound;
            }
            start = static_cast<std::size_t>(static_cast<const char*>(found) - rareBytes);
        } else {
            start = lastPassing(rareBytes, end);
            if (start == kNotFound) {
                return kNotFound;
            }
        }
        end = start + 1;
        if (foundWhole_ || standsAt(text, start)) {
            return start;
        }
    }
    return kNotFound;
}

bool contains(std::string_view text, const Needle& needle)
{
    return needle.findIn(text) != kNotFound;
}

std::size_t findLast(std::string_view text, const Needle& needle)
{
    return needle.findLastIn(text);
}

std::optional<std::string_view> cut(std::string_view text, const Needle& marker, std::size_t skip,
                                    const Needle& closing)
{
    return cutAt(text, cutStart(text, marker, skip), closing);
}

std::optional<std::string_view> cutAt(std::string_view text, std::size_t start, const Needle& closing)
{
    const std::string_view rest = restFrom(text, start);
    const std::size_t end = findLast(rest, closing);
    if (end == kNotFound) {
        return std::nullopt;
    }
    return rest.substr(0, end);
}

std::string replacedAll(std::string_view text, std::string_view from, std::string_view to)
{
    std::string result;
    result.reserve(text.size());
    std::size_t start = 0;
    for (std::size_t found = text.find(from); found != std::string_view::npos; found = text.find(from, start)) {
        result.append(text.substr(start, found - start));
        result.append(to);
        start = found + from.size();
    }
    result.append(text.substr(start));
    return result;
}

} // namespace morvane
