#pragma once

#include "engine/printer.h"

#include <array>
#include <cstddef>
#include <optional>
#include <span>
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
    struct Field {
        std::string_view name; // the scope's own, which lives as long as the program
        bool isFlag = false;
        bool flag = false;
        bool hasText = false;
        std::string text;
    };

    // A list whose entries keep their room from page to page, as a page may report hundreds of
    // matches and a search hundreds of thousands: only the first `count` are the page's.
    template <class Entry>
    struct Reused {
        std::vector<Entry> entries;
        std::size_t count = 0;

        Entry& next()
        {
            if (count == entries.size()) {
                entries.emplace_back();
            }
            return entries[count++];
        }
        std::span<const Entry> used() const { return {entries.data(), count}; }
    };

    struct Kept {
        bool textSeen = false; // else a match
        Reused<std::string> rows;
        std::array<std::string, kScriptFields> scriptValues;
        Reused<Field> fields;
    };

    // A kept match as a printer takes it.
    struct KeptFields {
        const Kept* kept;

        void writeRows(RowWriter& rows) const;
        ScriptValues scriptValues() const;
        void listFields(FieldSink& fields) const;
    };

    void print(const Match& match) override;
    Kept& next();
    void noteWhoseState();

    const ScopeRule* rule_ = nullptr;
    MatchParts keeps_;
    bool ownPage_ = true;
    Reused<Kept> kept_;
};

} // namespace morvane
