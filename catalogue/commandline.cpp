/*
 * Turns the argument list into one of three outcomes: filled options, a help request or an error
 * value. A single pass from left to right starts from the default options and stops at the first
 * help flag or bad argument. Both numeric options go through the same strict parser. Bad input
 * comes back as a value, so the caller decides what to print and where.
 */
#include "commandline.h"

#include <charconv>
#include <optional>

namespace morvane {
namespace {

// The whole text has to be a number. from_chars stops at the first character it cannot use, so
// "12x" leaves stop short of end and gives nullopt; so do empty text, a leading "+", a minus sign
// for an unsigned Number and a value too large for the type.
template <typename Number>
std::optional<Number> parseNumber(std::string_view text)
{
    Number value{};
    const auto* end = text.data() + text.size();
    const auto [stop, failure] = std::from_chars(text.data(), end, value);
    if (text.empty() || failure != std::errc{} || stop != end) {
        return std::nullopt;
    }
    return value;
}

GeneratorError badArgument(std::string text)
{
    return GeneratorError{GeneratorError::Kind::BadArguments, std::move(text)};
}

} // namespace

CommandLine::Outcome CommandLine::parse(std::span<const std::string_view> arguments)
{
    GeneratorOptions options;
    bool haveFolder = false;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const auto argument = arguments[i];
        // Help counts only if the loop gets this far: "--scale 0 --help" reports the scale, not
        // the help.
        if (argument == "--help" || argument == "-h") {
            return HelpRequest{};
        }
        if (argument == "--seed" || argument == "--scale") {
            if (i + 1 == arguments.size()) {
                return badArgument(std::string(argument) + " needs a number");
            }
            // Stepping i past the value keeps it from being read as the folder on the next round.
            // The check above ensures that there is a next element.
            const auto value = arguments[++i];
            if (argument == "--seed") {
                const auto seed = parseNumber<std::uint64_t>(value);
                if (!seed) {
                    return badArgument("--seed " + std::string(value) + " (a whole number from 0 is needed)");
                }
                options.seed = *seed;
            } else {
                const auto scale = parseNumber<int>(value);
                if (!scale || *scale < 1 || *scale > GeneratorOptions::largestScale) {
                    return badArgument("--scale " + std::string(value) + " (1 to "
                                       + std::to_string(GeneratorOptions::largestScale) + " is needed)");
                }
                options.scale = *scale;
            }
            continue;
        }
        // Unknown options and a second folder end up here alike. A folder whose name begins with a
        // dash has to be written with a path in front, such as "./-out".
        if (argument.starts_with("-") || haveFolder) {
            return badArgument(std::string(argument));
        }
        options.outputFolder = std::filesystem::path(argument);
        haveFolder = true;
    }
    if (!haveFolder) {
        return badArgument("no OUT_DIR given");
    }
    return options;
}

std::string CommandLine::usage()
{
    return "usage: make-catalogue [--seed N] [--scale K] OUT_DIR\n"
           "Writes a complete catalogue data folder into OUT_DIR: the three file lists, the band index,\n"
           "main and compilation pages, the start page, the style sheet and the pictures.\n"
           "  --seed N   vary the invented content (default "
         + std::to_string(GeneratorOptions::defaultSeed)
         + "); the same arguments always give the same bytes\n"
           "  --scale K  write K times as many pages of each kind (1 to "
         + std::to_string(GeneratorOptions::largestScale) + ", default 1)\n";
}

} // namespace morvane
