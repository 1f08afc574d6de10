#pragma once

// The command line every benchmark reads: options of the form "--name VALUE", --help, and nothing
// else. A benchmark asked for its usage, or given an argument it does not understand, runs nothing
// and writes nothing.

#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace morvane::bench {

// An argument or a value a benchmark does not understand; what() says which and why.
class UsageError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct Option {
    std::string name;    // "--build"
    std::string value;   // what the usage calls its value: "DIR"
    std::string meaning; // the usage's line for it, with its default
    // Takes the value given; throws UsageError for one it cannot take.
    std::function<void(const std::string& value)> take;
};

// A whole number of at least `least`, given to the option `name`.
int wholeNumber(const std::string& name, const std::string& value, int least);

// The items of a list written with commas: "1,10".
std::vector<std::string> commaList(const std::string& value);

// The whole numbers of such a list, each of at least `least`, given to the option `name`.
std::vector<int> wholeNumbers(const std::string& name, const std::string& value, int least);

class CommandLine final {
public:
    // `program` and what it does, as the first lines of the usage say it, and its options.
    CommandLine(std::string program, std::string purpose, std::vector<Option> options);

    std::string usage() const;

    // Hands each option its value. Answers the exit status to end with when the arguments ask for
    // no run: 0 for --help (or -h), the usage printed; 2 for an argument not understood, said on
    // standard error with the usage.
    std::optional<int> read(int argc, char** argv) const;

private:
    void take(int argc, char** argv) const;
    const Option& optionNamed(const std::string& name) const;

    std::string program_;
    std::string purpose_;
    std::vector<Option> options_;
};

} // namespace morvane::bench
