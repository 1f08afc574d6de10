#include "engine/run/pagereport.h"

#include "engine/pages/rowwriter.h"
#include "engine/scopes/scoperule.h"

#include <limits>
#include <optional>

namespace morvane {

void PageReport::start(const ScopeRule& rule, MatchParts keeps)
{
    rule_ = &rule;
    keeps_ = keeps;
    ownPage_ = true;
    lastKept_ = {};
    bytes_.clear();
    pieces_.clear();
    fields_.clear();
    reports_.clear();
}

// A report that depends on what the rule kept from earlier pages cannot be made again from
// another state.
void PageReport::noteWhoseState()
{
    ownPage_ = ownPage_ && rule_->reportsOnItsPage();
}

PageReport::Offset PageReport::offsetOf(std::size_t count)
{
    return static_cast<Offset>(count);
}

// A text like the last one kept is kept once: the matches of one section, of a title, of one
// band, show the same texts over and over. A page whose texts outgrow the offsets is no longer
// kept: the run examines it itself.
PageReport::Piece PageReport::keep(std::string_view text)
{
    if (this->text(lastKept_) == text) {
        return lastKept_;
    }
    constexpr std::size_t kMostKept = std::numeric_limits<Offset>::max();
    if (text.size() > kMostKept - bytes_.size() || pieces_.size() >= kMostKept || fields_.size() >= kMostKept) {
        ownPage_ = false;
        return {};
    }
    lastKept_ = {offsetOf(bytes_.size()), offsetOf(text.size())};
    bytes_ += text;
    return lastKept_;
}

void PageReport::textSeen()
{
    noteWhoseState();
    reports_.push_back(Report{.textSeen = true});
}

void PageReport::print(const Match& match)
{
    noteWhoseState();
    if (!ownPage_) {
        return;
    }
    class RowList final : public LineSink {
    public:
        explicit RowList(PageReport& report)
            : report_(report)
        {
        }
        void writeLine(std::string_view line) override { report_.pieces_.push_back(report_.keep(line)); }

    private:
        PageReport& report_;
    };
    class FieldList final : public FieldSink {
    public:
        explicit FieldList(PageReport& report)
            : report_(report)
        {
        }
        void text(std::string_view name, std::optional<std::string_view> value) override
        {
            report_.fields_.push_back(Field{.name = name,
                                            .hasText = value.has_value(),
                                            .text = report_.keep(value.value_or(std::string_view()))});
        }
        void flag(std::string_view name, bool value) override
        {
            report_.fields_.push_back(Field{.name = name, .isFlag = true, .flag = value});
        }

    private:
        PageReport& report_;
    };

    Report report;
    report.rowsFrom = offsetOf(pieces_.size());
    if (keeps_.rows) {
        RowList rowList(*this);
        RowWriter rows(rowList);
        match.writeRows(rows);
    }
    report.rowCount = offsetOf(pieces_.size() - report.rowsFrom);
    report.valuesFrom = offsetOf(pieces_.size());
    if (keeps_.scriptValues) {
        for (const std::string_view value : match.scriptValues()) {
            pieces_.push_back(keep(value));
        }
    }
    report.fieldsFrom = offsetOf(fields_.size());
    if (keeps_.fields) {
        FieldList fields(*this);
        match.listFields(fields);
    }
    report.fieldCount = offsetOf(fields_.size() - report.fieldsFrom);
    reports_.push_back(report);
}

void PageReport::reportTo(Printer& printer) const
{
    for (const Report& report : reports_) {
        if (report.textSeen) {
            printer.textSeen();
        } else {
            printer.matchFound(KeptFields{this, &report});
        }
    }
}

void PageReport::KeptFields::writeRows(RowWriter& rows) const
{
    for (std::size_t i = 0; i < kept->rowCount; ++i) {
        rows.write(report->text(report->pieces_[kept->rowsFrom + i]));
    }
}

// None where they were not kept, as no printer that the report is made again to reads them.
ScriptValues PageReport::KeptFields::scriptValues() const
{
    ScriptValues values;
    if (report->keeps_.scriptValues) {
        for (std::size_t i = 0; i < kScriptFields; ++i) {
            values[i] = report->text(report->pieces_[kept->valuesFrom + i]);
        }
    }
    return values;
}

void PageReport::KeptFields::listFields(FieldSink& fields) const
{
    for (std::size_t i = 0; i < kept->fieldCount; ++i) {
        const Field& field = report->fields_[kept->fieldsFrom + i];
        if (field.isFlag) {
            fields.flag(field.name, field.flag);
        } else {
            fields.text(field.name,
                        field.hasText ? std::optional<std::string_view>(report->text(field.text)) : std::nullopt);
        }
    }
}

} // namespace morvane
