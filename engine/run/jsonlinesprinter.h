#pragma once

#include "engine/pages/printer.h"
#include "engine/files/textfile.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace morvane {

struct ScopeInfo;

// Prints a run's matches as JSON Lines, one object a line, each as it is found: "kind" "match",
// "scope" (the scope's command-line name), then the fields its scope lists, the catalogue's
// Windows-1252 text as UTF-8, markup and all. Once the run is done, one summary line closes the
// output; output without it was cut short.
class JsonLinesPrinter final : public Printer, private FieldSink {
public:
    // Each line goes to `out` without a line end, which the sink adds.
    JsonLinesPrinter(const ScopeInfo& scope, LineSink& out);

    void textSeen() override {}
    MatchParts reads() const override { return {.rows = false, .scriptValues = false, .fields = true}; }
    // "kind" "summary", "scope", "matches" (the count) and "label" (its match-count label).
    void printSummary(std::int64_t matches);

private:
    void print(const Match& match) override;
    void text(std::string_view name, std::optional<std::string_view> value) override;
    void flag(std::string_view name, bool value) override;

    void startObject(std::string_view kind);
    void appendName(std::string_view name);
    void endObject();

    std::string_view scope_;
    LineSink& out_;
    std::string line_; // kept from line to line, as a search can print a hundred thousand of them
};

} // namespace morvane
