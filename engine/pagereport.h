#pragma once

#include "engine/printer.h"

#include <array>
#include <cstddef>
#include <optional>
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
    // Starts a page examined by `rule`, which reports here.
    void start(const ScopeRule& rule);

    bool canBeReportedAgain() const { return ownPage_; }

    // Reports all of it to `printer`, as the rule reported it.
    void reportTo(Printer& printer) const;

    void textSeen() override;

private:
    struct Field {
        std::string_view name; // the scope's own, which lives as long as the program
        bool isFlag = false;
        bool flag = false;
        std::optional<std::string> text;
    };

    struct Kept {
        bool textSeen = false; // else a match
        std::vector<std::string> rows;
        std::array<std::string, kScriptFields> scriptValues;
        std::vector<Field> fields;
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
    bool ownPage_ = true;
    std::vector<Kept> kept_; // only the first `count_` are this page's: the rest keep their room
    std::size_t count_ = 0;
};

} // namespace morvane
