#pragma once

#include "engine/files/textfile.h"

#include <string_view>
#include <system_error>

namespace morvane {

// The program's standard output as lines, each ended with a line feed. A write that fails is kept,
// and nothing more is written: a reader that has gone (a pipe closed early, as by `head -1`) or a
// full disk must not end the search before its result page is whole.
class StandardOutput final : public LineSink {
public:
    // Writes to a pipe without a reader fail from now on, rather than ending the program.
    StandardOutput();

    void writeLine(std::string_view line) override;
    // Writes out what is held back; the first failure of any write, or none.
    std::error_code finish();

private:
    void keepFailure();

    std::error_code failure_;
};

} // namespace morvane
