/*
 * Puts an error value into words for the user; only the encoding failure mentions a line number.
 */
#include "generatorerror.h"

namespace morvane {

std::string describe(const GeneratorError& error)
{
    switch (error.kind) {
    case GeneratorError::Kind::BadArguments:
        return "bad argument: " + error.subject;
    case GeneratorError::Kind::CannotCreateFolder:
        return "cannot create the folder " + error.subject;
    case GeneratorError::Kind::CannotWriteFile:
        return "cannot write " + error.subject;
    case GeneratorError::Kind::UnencodableText:
        return error.subject + ", line " + std::to_string(error.line) + ": text that Windows-1252 cannot hold";
    }
    // Leaving out a default label lets compilers warn about a Kind without words; this return
    // covers values outside the enum.
    return "unknown failure";
}

} // namespace morvane
