#pragma once

#include "generatoroptions.h"
#include "generatorerror.h"

#include <span>
#include <string>
#include <string_view>
#include <variant>

namespace morvane {

struct HelpRequest final {};

// Reads "make-catalogue [--seed N] [--scale K] OUT_DIR".
class CommandLine final {
public:
    using Outcome = std::variant<GeneratorOptions, HelpRequest, GeneratorError>;

    static Outcome parse(std::span<const std::string_view> arguments);
    static std::string usage();
};

} // namespace morvane
