#pragma once

#include <cstddef>
#include <string>

namespace morvane {

// Everything that can stop the generator, as a value; describe() turns it into words.
struct GeneratorError final {
    enum class Kind {
        BadArguments,
        CannotCreateFolder,
        CannotWriteFile,
        UnencodableText,
    };

    Kind kind;
    std::string subject;  // the file, folder or argument concerned
    std::size_t line = 0; // the line of the file, where one is concerned (counted from 1)
};

std::string describe(const GeneratorError& error);

} // namespace morvane
