/*
 * Records what a rule reports for one page so that it can be played back to another printer. After
 * start(), textSeen() and print() each take a slot from next() in the order the reports arrive.
 * reportTo() walks the slots in that order and hands matches on through KeptFields, which answers
 * a printer from the kept copies. start() has to come before the first report, since each report
 * asks the rule whether it still depends on this page alone.
 */
#include "engine/pagereport.h"

#include "engine/rowwriter.h"
#include "engine/scoperule.h"

namespace morvane {
namespace {

class RowList final : public LineSink {
public:
    explicit RowList(std::vector<std::string>& rows)
        : rows_(rows)
    {
    }
    // RowWriter builds its rows in one reused buffer, so the line is copied here before the next
    // row overwrites it.
    void writeLine(std::string_view line) override { rows_.emplace_back(line); }

private:
    std::vector<std::string>& rows_;
};

} // namespace

void PageReport::start(const ScopeRule& rule)
{
    rule_ = &rule;
    ownPage_ = true;
    count_ = 0;
}

PageReport::Kept& PageReport::next()
{
    if (count_ == kept_.size()) {
        kept_.emplace_back();
    }
    // Slots are reused: after a page with three reports and one with two, kept_ still holds three
    // and count_ is 2. textSeen keeps its old value here, so each caller sets it.
    Kept& kept = kept_[count_++];
    kept.rows.clear();
    kept.fields.clear();
    return kept;
}

// A report that depends on what the rule kept from earlier pages cannot be made again from
// another state.
void PageReport::noteWhoseState()
{
    // Once false, this stays false until the next start().
    ownPage_ = ownPage_ && rule_->reportsOnItsPage();
}

void PageReport::textSeen()
{
    noteWhoseState();
    next().textSeen = true;
}

void PageReport::print(const Match& match)
{
    noteWhoseState();
    if (!ownPage_) {
        return;
    }
    class FieldList final : public FieldSink {
    public:
        explicit FieldList(std::vector<Field>& fields)
            : fields_(fields)
        {
        }
        void text(std::string_view name, std::optional<std::string_view> value) override
        {
            fields_.push_back({.name = name, .text = value ? std::optional<std::string>(*value) : std::nullopt});
        }
        void flag(std::string_view name, bool value) override
        {
            fields_.push_back({.name = name, .isFlag = true, .flag = value, .text = std::nullopt});
        }

    private:
        std::vector<Field>& fields_;
    };

    Kept& kept = next();
    kept.textSeen = false;
    RowList rowList(kept.rows);
    RowWriter rows(rowList);
    match.writeRows(rows);
    const ScriptValues values = match.scriptValues();
    for (std::size_t i = 0; i < kScriptFields; ++i) {
        kept.scriptValues[i] = values[i];
    }
    FieldList fields(kept.fields);
    match.listFields(fields);
}

void PageReport::reportTo(Printer& printer) const
{
    // The list is complete only while canBeReportedAgain() holds, as print() drops matches once it
    // does not.
    for (std::size_t i = 0; i < count_; ++i) {
        const Kept& kept = kept_[i];
        if (kept.textSeen) {
            printer.textSeen();
        } else {
            printer.matchFound(KeptFields{&kept});
        }
    }
}

void PageReport::KeptFields::writeRows(RowWriter& rows) const
{
    for (const std::string& row : kept->rows) {
        rows.write(std::string_view(row));
    }
}

ScriptValues PageReport::KeptFields::scriptValues() const
{
    // The views point into the kept strings, so they hold only until the slot is filled again.
    ScriptValues values;
    for (std::size_t i = 0; i < kScriptFields; ++i) {
        values[i] = kept->scriptValues[i];
    }
    return values;
}

void PageReport::KeptFields::listFields(FieldSink& fields) const
{
    for (const Field& field : kept->fields) {
        if (field.isFlag) {
            fields.flag(field.name, field.flag);
        } else {
            fields.text(field.name, field.text ? std::optional<std::string_view>(*field.text) : std::nullopt);
        }
    }
}

} // namespace morvane
