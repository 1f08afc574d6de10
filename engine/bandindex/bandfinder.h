#pragma once

#include "engine/scopes/bandentry.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace morvane {

// Finds band names as the reader types: first the names that begin with the text, then those with a
// word that begins with it, then those that hold it, each group in the order of the names. Letter
// case is folded as the search folds it and accents are left out (é is e, æ is ae), in the names and
// in the text alike. The names are folded once, when the finder is made, so that a keystroke costs
// one pass over them at most.
class BandFinder final {
public:
    static constexpr std::size_t kMostNames = 12;

    // The same band listed twice (name and link alike) is kept once.
    explicit BandFinder(std::vector<BandIndexEntry> entries);

    std::size_t size() const { return entries_.size(); }

    // At most `most` entries for the UTF-8 `typed` text; none for a text of spaces only.
    std::vector<const BandIndexEntry*> find(std::string_view typed, std::size_t most = kMostNames) const;

    // The form names and typed texts are compared in: UTF-8, letter case folded, accents left out.
    static std::string comparedForm(std::string_view text);

private:
    std::string_view keyOf(std::size_t entry) const;
    std::vector<std::size_t> beginningWith(std::string_view key, std::size_t most) const;
    void collectInside(std::string_view key, std::size_t most, std::vector<std::size_t>& atWords,
                       std::vector<std::size_t>& within) const;

    // In the order of their compared forms.
    std::vector<BandIndexEntry> entries_;
    // The compared forms one after another, each ended by a line feed, which no form holds.
    std::string keys_;
    // Where each form starts in keys_, and after the last one, the end of keys_.
    std::vector<std::size_t> keyStarts_;
};

} // namespace morvane
