#pragma once

#include "engine/pages/printer.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace morvane {

class ScopeRule;

// What a rule reported while it examined one page, kept so that it can be reported again, in the
// same order, to another printer: each match with its rows, its script values and its fields, and
// each time the search text was seen. It can be only while every report depended on the page alone
// (ScopeRule::reportsOnItsPage), as the rule is to report it again from another state.
class PageReport final : public Printer {
public:
    // Starts a page examined by `rule`, which reports here, keeping the parts of each match that
    // `keeps` names: what the printer it is reported to again reads.
    void start(const ScopeRule& rule, MatchParts keeps);

    bool canBeReportedAgain() const { return ownPage_; }

    // Reports all of it to `printer`, as the rule reported it.
    void reportTo(Printer& printer) const;

    void textSeen() override;
    MatchParts reads() const override { return keeps_; }

private:
    // Where a text kept stands among the page's bytes, and a report's pieces among the page's: a
    // page that would keep more than these count is not kept (see keep()), so that a report of many
    // matches takes little more than their texts.
    using Offset = std::uint32_t;
    struct Piece {
        Offset start = 0;
        Offset size = 0;
    };

    struct Field {
        std::string_view name; // the scope's own, which lives as long as the program
        bool isFlag = false;
        bool flag = false;
        bool hasText = false;
        Piece text{};
    };

    // One report: the text seen, or a match whose rows, script values and fields are pieces_ and
    // fields_ from these on.
    struct Report {
        bool textSeen = false;
        Offset rowsFrom = 0;
        Offset rowCount = 0;
        Offset valuesFrom = 0; // kScriptFields pieces, when kept
        Offset fieldsFrom = 0;
        Offset fieldCount = 0;
    };

    // A kept match as a printer takes it.
    struct KeptFields {
        const PageReport* report;
        const Report* kept;

        void writeRows(RowWriter& rows) const;
        ScriptValues scriptValues() const;
        void listFields(FieldSink& fields) const;
    };

    void print(const Match& match) override;
    void noteWhoseState();
    Piece keep(std::string_view text);
    static Offset offsetOf(std::size_t count);
    std::string_view text(const Piece& piece) const { return std::string_view(bytes_).substr(piece.start, piece.size); }

    const ScopeRule* rule_ = nullptr;
    MatchParts keeps_;
    bool ownPage_ = true;
    // All the page's texts in one buffer, so that a page's reports cost one allocation, kept from
    // page to page, however many matches it lists.
    std::string bytes_;
    Piece lastKept_;
    std::vector<Piece> pieces_;
    std::vector<Field> fields_;
    std::vector<Report> reports_;
};

} // namespace morvane
