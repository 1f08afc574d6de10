#pragma once

#include <array>
#include <cstddef>
#include <string_view>

namespace morvane {

class RowWriter;

inline constexpr std::size_t kScriptFields = 5;
// The values of one match's object in a result page's sort script, in the order of its fields.
using ScriptValues = std::array<std::string_view, kScriptFields>;

// One match as a printer sees it, whatever its scope.
class Match {
public:
    // Writes the rows the result page lists for the match, in order; a match may have none.
    virtual void writeRows(RowWriter& rows) const = 0;
    // The values of the match's object in the sort script, for a page that carries one.
    virtual ScriptValues scriptValues() const = 0;

protected:
    ~Match() = default;
};

// A match of one scope: `Fields` holds what the scope reports of it, and knows how the result page
// shows it (writeRows, and scriptValues where its page has a sort script).
template <class Fields>
class MatchOf final : public Match {
public:
    explicit MatchOf(const Fields& fields) : fields_(fields) {}

    const Fields& fields() const { return fields_; }

    void writeRows(RowWriter& rows) const override { fields_.writeRows(rows); }

    ScriptValues scriptValues() const override
    {
        if constexpr (requires { fields_.scriptValues(); }) {
            return fields_.scriptValues();
        } else {
            return {};
        }
    }

private:
    const Fields& fields_;
};

// Where a scope's rule reports what it finds. What becomes of it, and when, is the printer's
// business: the rule only examines lines.
class Printer {
public:
    virtual ~Printer() = default;

    // A match, with the fields of its scope.
    template <class Fields>
    void matchFound(const Fields& fields)
    {
        print(MatchOf<Fields>(fields));
    }

    // The search text was seen where the scope looks for it, a match or not: the result page then
    // makes no apology.
    virtual void textSeen() = 0;

protected:
    virtual void print(const Match& match) = 0;
};

} // namespace morvane
