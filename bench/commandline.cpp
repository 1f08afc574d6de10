/*
 * Turns a benchmark's arguments into calls of its options' handlers. `read` answers --help first,
 * then lets `take` walk the arguments in pairs of name and value, each name looked up by
 * optionNamed. Whatever cannot be understood, by the walk or by a handler using wholeNumber, is
 * thrown as UsageError and becomes exit status 2 in `read`.
 */
#include "bench/commandline.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <sstream>
#include <utility>

namespace morvane::bench {
namespace {

bool asksForHelp(const std::string& argument)
{
    return argument == "--help" || argument == "-h";
}

} // namespace

int wholeNumber(const std::string& name, const std::string& value, int least)
{
    int number = 0;
    const char* end = value.data() + value.size();
    const auto [stop, failure] = std::from_chars(value.data(), end, number);
    // The whole value must be used up: "12x" stops at the x and is refused, as are "+5", " 5" and
    // a number too large for int.
    if (value.empty() || failure != std::errc{} || stop != end || number < least) {
        throw UsageError(name + " takes a whole number from " + std::to_string(least) + ", not '" + value + "'");
    }
    return number;
}

std::vector<std::string> commaList(const std::string& value)
{
    std::vector<std::string> items;
    std::stringstream list(value);
    // "1,,10" gives an empty middle item, which wholeNumbers refuses; a comma at the end adds no
    // item, and an empty value gives an empty list.
    for (std::string item; std::getline(list, item, ',');) {
        items.push_back(item);
    }
    return items;
}

std::vector<int> wholeNumbers(const std::string& name, const std::string& value, int least)
{
    std::vector<int> numbers;
    for (const std::string& item : commaList(value)) {
        numbers.push_back(wholeNumber(name, item, least));
    }
    return numbers;
}

CommandLine::CommandLine(std::string program, std::string purpose, std::vector<Option> options)
    : program_(std::move(program)),
      purpose_(std::move(purpose)),
      options_(std::move(options))
{
}

std::string CommandLine::usage() const
{
    // The synopsis wraps at the width of the sources, its later lines under its first option.
    constexpr std::size_t kWidest = 100;
    std::string usage = "usage: " + program_;
    // For "usage: scope_bench" this is 19, the column of the first "[". A later line gets one
    // space less, as each word brings its own.
    const std::size_t indent = usage.size() + 1;
    std::size_t lineStart = 0;
    std::vector<std::pair<std::string, std::string>> lines;
    for (const Option& option : options_) {
        const std::string word = "[" + option.name + " " + option.value + "]";
        // Measures the current line only, counted from lineStart, with the space before the word.
        if (usage.size() - lineStart + 1 + word.size() > kWidest) {
            usage += "\n";
            lineStart = usage.size();
            usage += std::string(indent - 1, ' ');
        }
        usage += " " + word;
        lines.emplace_back(option.name + " " + option.value, option.meaning);
    }
    lines.emplace_back("--help", "print this and end, running nothing");
    usage += "\n" + purpose_ + "\n";
    std::size_t widest = 0;
    for (const auto& [named, meaning] : lines) {
        widest = std::max(widest, named.size());
    }
    for (const auto& [named, meaning] : lines) {
        // Pads each name to the widest plus two spaces, so the meanings start in one column.
        usage += "  " + named + std::string(widest - named.size() + 2, ' ') + meaning + "\n";
    }
    return usage;
}

std::optional<int> CommandLine::read(int argc, char** argv) const
{
    // Asked before any option is read: with --help anywhere, nothing else is looked at.
    if (std::any_of(argv + 1, argv + argc, [](const char* argument) { return asksForHelp(argument); })) {
        std::fputs(usage().c_str(), stdout);
        return 0;
    }
    try {
        // Options before a refused argument have already been handed their values, so the caller
        // must end on a status and not run with them.
        take(argc, argv);
    } catch (const UsageError& error) {
        std::fprintf(stderr, "%s: %s\n%s", program_.c_str(), error.what(), usage().c_str());
        return 2;
    }
    return std::nullopt;
}

void CommandLine::take(int argc, char** argv) const
{
    for (int i = 1; i < argc; ++i) {
        const Option& option = optionNamed(argv[i]);
        if (i + 1 == argc) {
            throw UsageError(option.name + " needs its " + option.value);
        }
        // Steps over the value, which is taken as it stands even if it begins with "--". An option
        // given twice calls its handler twice, in order.
        option.take(argv[++i]);
    }
}

const Option& CommandLine::optionNamed(const std::string& name) const
{
    const auto option =
        std::find_if(options_.begin(), options_.end(), [&](const Option& known) { return known.name == name; });
    if (option == options_.end()) {
        throw UsageError("unknown argument '" + name + "'");
    }
    return *option;
}

} // namespace morvane::bench
