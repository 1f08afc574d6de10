#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace morvane {

inline constexpr std::size_t kScriptFields = 5;

// The matches of a scope whose result page re-sorts them in the browser, all kept in one buffer:
// a search can find a hundred thousand of them, and a buffer per text would cost more than the
// texts themselves. Each match has its row for the static list and the values of its script object.
class ScriptMatches final {
public:
    using Values = std::array<std::string_view, kScriptFields>;

    void add(std::string_view row, const Values& values);

    std::size_t size() const { return bounds_.size() / kTextsPerMatch; }
    bool empty() const { return bounds_.empty(); }

    std::string_view row(std::size_t match) const { return textAt(match, 0); }
    // The argument `field` of the match's script object, in the order of the script's fields.
    std::string_view value(std::size_t match, std::size_t field) const { return textAt(match, 1 + field); }

private:
    static constexpr std::size_t kTextsPerMatch = 1 + kScriptFields;

    std::string_view textAt(std::size_t match, std::size_t text) const;

    std::string texts_;
    std::vector<std::size_t> bounds_; // where each text ends in texts_, match after match
};

} // namespace morvane
