#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string_view>

namespace morvane {

class RowWriter;

inline constexpr std::size_t kScriptFields = 5;
// The values of one match's object in a result page's sort script, in the order of its fields.
using ScriptValues = std::array<std::string_view, kScriptFields>;

// Receives the fields of one match one by one, each under its name, in the order its scope lists
// them: what a printer needs that lists the fields apart rather than run together in rows.
class FieldSink {
public:
    // A text of the catalogue as the page holds it; none where the match lacks the field.
    virtual void text(std::string_view name, std::optional<std::string_view> value) = 0;
    virtual void flag(std::string_view name, bool value) = 0;

protected:
    ~FieldSink() = default;
};

// One match as a printer sees it, whatever its scope.
class Match {
public:
    // Writes the rows the result page lists for the match, in order; a match may have none.
    virtual void writeRows(RowWriter& rows) const = 0;
    // The values of the match's object in the sort script, for a page that carries one.
    virtual ScriptValues scriptValues() const = 0;
    // Hands the match's fields to `fields`, each by its name.
    virtual void listFields(FieldSink& fields) const = 0;

protected:
    ~Match() = default;
};

// A match of one scope: `Fields` holds what the scope reports of it, knows how the result page
// shows it (writeRows, and scriptValues where its page has a sort script) and names each field
// (listFields).
template <class Fields>
class MatchOf final : public Match {
public:
    explicit MatchOf(const Fields& fields)
        : fields_(fields)
    {
    }

    const Fields& fields() const { return fields_; }

    void writeRows(RowWriter& rows) const override { fields_.writeRows(rows); }
    void listFields(FieldSink& fields) const override { fields_.listFields(fields); }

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

// The parts of a match a printer reads.
struct MatchParts {
    bool rows = true;
    bool scriptValues = true;
    bool fields = true;

    MatchParts operator|(const MatchParts& other) const
    {
        return {rows || other.rows, scriptValues || other.scriptValues, fields || other.fields};
    }
};

// Where a scope's rule reports what it finds. What becomes of it, and when, is the printer's
// business: the rule only examines lines.
class Printer {
public:
    virtual ~Printer() = default;

    // What the printer reads of the matches it is given: all unless it tells otherwise, so that what
    // keeps matches for it to be given later can leave the rest.
    virtual MatchParts reads() const { return {}; }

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

private:
    friend class PrinterPair;
};

} // namespace morvane
