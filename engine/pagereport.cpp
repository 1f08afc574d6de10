#include "engine/pagereport.h"

#include "engine/rowwriter.h"
#include "engine/scoperule.h"

namespace morvane {
namespace {

} // namespace

void PageReport::start(const ScopeRule& rule, MatchParts keeps)
{
    rule_ = &rule;
    keeps_ = keeps;
    ownPage_ = true;
    kept_.count = 0;
}

PageReport::Kept& PageReport::next()
{
    Kept& kept = kept_.next();
    kept.rows.count = 0;
    kept.fields.count = 0;
    return kept;
}

// A report that depends on what the rule kept from earlier pages cannot be made again from
// another state.
void PageReport::noteWhoseState()
{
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
    class RowList final : public LineSink {
    public:
        explicit RowList(Reused<std::string>& rows)
            : rows_(rows)
        {
        }
        void writeLine(std::string_view line) override { rows_.next().assign(line); }

    private:
        Reused<std::string>& rows_;
    };
    class FieldList final : public FieldSink {
    public:
        explicit FieldList(Reused<Field>& fields)
            : fields_(fields)
        {
        }
        void text(std::string_view name, std::optional<std::string_view> value) override
        {
            Field& field = next(name, false);
            field.hasText = value.has_value();
            field.text.assign(value.value_or(std::string_view()));
        }
        void flag(std::string_view name, bool value) override { next(name, true).flag = value; }

    private:
        Field& next(std::string_view name, bool isFlag)
        {
            Field& field = fields_.next();
            field.name = name;
            field.isFlag = isFlag;
            return field;
        }

        Reused<Field>& fields_;
    };

    Kept& kept = next();
    kept.textSeen = false;
    if (keeps_.rows) {
        RowList rowList(kept.rows);
        RowWriter rows(rowList);
        match.writeRows(rows);
    }
    if (keeps_.scriptValues) {
        const ScriptValues values = match.scriptValues();
        for (std::size_t i = 0; i < kScriptFields; ++i) {
            kept.scriptValues[i] = values[i];
        }
    }
    if (keeps_.fields) {
        FieldList fields(kept.fields);
        match.listFields(fields);
    }
}

void PageReport::reportTo(Printer& printer) const
{
    for (const Kept& kept : kept_.used()) {
        if (kept.textSeen) {
            printer.textSeen();
        } else {
            printer.matchFound(KeptFields{&kept});
        }
    }
}

void PageReport::KeptFields::writeRows(RowWriter& rows) const
{
    for (const std::string& row : kept->rows.used()) {
        rows.write(std::string_view(row));
    }
}

ScriptValues PageReport::KeptFields::scriptValues() const
{
    ScriptValues values;
    for (std::size_t i = 0; i < kScriptFields; ++i) {
        values[i] = kept->scriptValues[i];
    }
    return values;
}

void PageReport::KeptFields::listFields(FieldSink& fields) const
{
    for (const Field& field : kept->fields.used()) {
        if (field.isFlag) {
            fields.flag(field.name, field.flag);
        } else {
            fields.text(field.name, field.hasText ? std::optional<std::string_view>(field.text) : std::nullopt);
        }
    }
}

} // namespace morvane
