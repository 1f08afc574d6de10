#pragma once

#include "engine/match/probepair.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace morvane {

inline constexpr std::size_t kNotFound = std::string_view::npos;

// Offset of the byte of folded text least common in catalogue pages (the first such byte), 0 for an
// empty text: where a search for candidates passes the fewest places that do not hold the text.
std::size_t rarestByteOffset(std::string_view folded);

// The offset of the least common byte of folded text after its first, among its first `reach`
// bytes; 0 for a text of one byte. With the first byte, the probes that pass few places of a page
// that do not hold the text.
std::size_t rarestOffsetAfterTheFirst(std::string_view folded, std::size_t reach);

// The probe that passes the bytes that fold to the byte at `offset` of folded text.
CandidateFilter::Probe probeAt(std::string_view folded, std::size_t offset);

// A text to look for, ignoring letter case: folded once, so that every test against it compares
// each page byte's folded form with it, without folding the page.
class Needle final {
public:
    explicit Needle(std::string_view text);

    std::string_view text() const { return text_; }
    std::string_view folded() const { return folded_; }
    std::size_t size() const { return folded_.size(); }

    // Whether the needle stands at `position` of `text`, ignoring letter case. Inline: the walk over
    // a page's lines verifies every candidate with it.
    bool standsAt(std::string_view text, std::size_t position) const
    {
        if (position > text.size() || text.size() - position < folded_.size()) {
            return false;
        }
        if (byWords_ && text.size() - position >= words_.size() * kWordSize) {
            return wordsFoldTo(text.data() + position);
        }
        return bytesFoldTo(text.data() + position);
    }

    // Position of the first occurrence in `text` at or after `from`, ignoring letter case, or
    // kNotFound.
    std::size_t findIn(std::string_view text, std::size_t from = 0) const;

    // Position of the last occurrence in `text`, ignoring letter case, or kNotFound.
    std::size_t findLastIn(std::string_view text) const;

private:
    static constexpr std::size_t kWordSize = sizeof(std::uint64_t);

    static std::uint64_t wordAt(const char* bytes)
    {
        std::uint64_t word = 0;
        std::memcpy(&word, bytes, kWordSize);
        return word;
    }

    // `at` holds whole words for each of the needle's words.
    bool wordsFoldTo(const char* at) const
    {
        const std::size_t last = words_.size() - 1;
        for (std::size_t w = 0; w < last; ++w) {
            if ((wordAt(at + w * kWordSize) | capitalWords_[w]) != words_[w]) {
                return false;
            }
        }
        return (((wordAt(at + last * kWordSize) | capitalWords_[last]) ^ words_[last]) & lastWordBytes_) == 0;
    }

    static std::vector<std::uint64_t> inWords(std::string bytes);
    static ProbePair probePairOf(std::string_view folded);
    // Whether candidates among `positions` + 1 starts are found by the probe pair: only for a stretch
    // long enough for vectors to pay, and not for a byte without capitals, which the plain byte
    // search finds fastest.
    bool scansFor(std::size_t positions) const { return positions >= kLongStretch && !foundWhole_ && probes_.scans(); }
    static constexpr std::size_t kLongStretch = 128;
    bool bytesFoldTo(const char* at) const;
    // The search for candidates by the rare byte, where it has capitals.
    bool passes(char byte) const;
    bool mayPass(const char* word) const;
    std::size_t nextPassing(const char* bytes, std::size_t from, std::size_t end) const;
    std::size_t lastPassing(const char* bytes, std::size_t end) const;

    std::string text_;
    std::string folded_;
    // Candidates are found by the needle's byte least common in catalogue pages: by the plain byte
    // search when no capital folds to it, else by a search that lets both cases pass.
    std::size_t rareOffset_ = 0;
    unsigned char rareCapitalBits_ = 0;
    // The folded bytes and their capitals' bits, eight to a word: a byte with the bits set equals
    // the needle's byte exactly when it folds to it, so a candidate is compared a word at a time.
    // Y diaeresis is the exception (its bits let two more bytes pass); a needle holding it is
    // compared a byte at a time.
    std::vector<std::uint64_t> words_;
    std::vector<std::uint64_t> capitalWords_;
    std::uint64_t lastWordBytes_ = 0; // the bytes of the last word that belong to the needle
    bool byWords_ = false;
    // A single byte without capitals, such as a closing "<": the byte search finds it whole.
    bool foundWhole_ = false;
    // Across a long text, where processors have the lanes, candidates are found by the first byte and
    // the least common of the others together, a vector of positions at a time.
    ProbePair probes_;
};

// The helpers below ignore letter case and take the text as it stands.

bool contains(std::string_view text, const Needle& needle);

// Position of the last occurrence of `needle` in `text`, or kNotFound.
std::size_t findLast(std::string_view text, const Needle& needle);

// The cut of the page-line rules: take `text` from `skip` characters after the last occurrence of
// `marker` to its end, and keep what stands before the last occurrence of `closing` in that part.
// Empty when the marker is absent or the closing text does not follow it (a malformed line).
std::optional<std::string_view> cut(std::string_view text, const Needle& marker, std::size_t skip,
                                    const Needle& closing);

// The same cut where the marker's last occurrence is known: `start` is where it ends, plus the skip.
std::optional<std::string_view> cutAt(std::string_view text, std::size_t start, const Needle& closing);

// `text` with every occurrence of `from` replaced by `to`, from left to right, comparing exactly.
std::string replacedAll(std::string_view text, std::string_view from, std::string_view to);

} // namespace morvane
