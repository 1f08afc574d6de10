#include "engine/run/jsonlinesprinter.h"

#include "engine/run/matchtally.h"
#include "engine/scopes/scope.h"
#include "engine/text/windows1252.h"

#include <string>

namespace morvane {
namespace {

// Every byte of the code page has a character, so any catalogue text makes a string. The controls
// are escaped, those JSON allows raw too (DEL and the C1 controls the code page's five undefined
// bytes stand for): a terminal that shows a line would act on them.
void appendString(std::string& out, std::string_view windows1252)
{
    out += '"';
    for (const char byte : windows1252) {
        const char32_t c = windows1252Character(static_cast<unsigned char>(byte));
        if (c == '"' || c == '\\') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (isControlCharacter(c)) {
            appendEscapedControl(out, c);
        } else {
            appendUtf8(out, c);
        }
    }
    out += '"';
}

} // namespace

JsonLinesPrinter::JsonLinesPrinter(const ScopeInfo& scope, LineSink& out)
    : scope_(scope.command),
      out_(out)
{
}

void JsonLinesPrinter::print(const Match& match)
{
    startObject("match");
    match.listFields(*this);
    endObject();
}

void JsonLinesPrinter::printSummary(std::int64_t matches)
{
    startObject("summary");
    appendName("matches");
    line_ += std::to_string(matches);
    text("label", MatchCountText(matches).view());
    endObject();
}

void JsonLinesPrinter::text(std::string_view name, std::optional<std::string_view> value)
{
    appendName(name);
    if (value) {
        appendString(line_, *value);
    } else {
        line_ += "null";
    }
}

void JsonLinesPrinter::flag(std::string_view name, bool value)
{
    appendName(name);
    line_ += value ? "true" : "false";
}

void JsonLinesPrinter::startObject(std::string_view kind)
{
    line_ = "{\"kind\":";
    appendString(line_, kind);
    text("scope", scope_);
}

void JsonLinesPrinter::appendName(std::string_view name)
{
    line_ += ',';
    appendString(line_, name);
    line_ += ':';
}

void JsonLinesPrinter::endObject()
{
    line_ += '}';
    out_.writeLine(line_);
}

} // namespace morvane
