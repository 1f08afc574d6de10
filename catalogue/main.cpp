/*
 * Runs the program: parses the arguments, then prints the help or starts the generator, and
 * returns 0 for success or help and 1 for an error.
 */
#include "cataloguegenerator.h"
#include "commandline.h"

#include <iostream>
#include <string_view>
#include <vector>

namespace {

// Errors go to the error stream, and the usage text follows only where different arguments would
// help.
int report(const morvane::GeneratorError& error)
{
    std::cerr << "make-catalogue: " << morvane::describe(error) << '\n';
    if (error.kind == morvane::GeneratorError::Kind::BadArguments) {
        std::cerr << morvane::CommandLine::usage();
    }
    return 1;
}

} // namespace

int main(int argc, char** argv)
{
    // Skips the program's name. The views point into argv, which lasts as long as main().
    const std::vector<std::string_view> arguments(argv + 1, argv + argc);
    const auto outcome = morvane::CommandLine::parse(arguments);
    if (std::holds_alternative<morvane::HelpRequest>(outcome)) {
        std::cout << morvane::CommandLine::usage();
        return 0;
    }
    if (const auto* error = std::get_if<morvane::GeneratorError>(&outcome)) {
        return report(*error);
    }
    // Help and errors have returned above, so the outcome must hold the options here and std::get
    // cannot throw.
    const auto failure = morvane::CatalogueGenerator(std::get<morvane::GeneratorOptions>(outcome)).run();
    return failure ? report(*failure) : 0;
}
