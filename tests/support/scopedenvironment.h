#pragma once

#include <optional>
#include <string>

namespace morvane::testkit {

// Sets an environment variable, or removes it when given no value, for as long as it lives; then
// gives it back the value it had.
class ScopedEnvironment final {
public:
    ScopedEnvironment(std::string name, const std::optional<std::string>& value);
    ~ScopedEnvironment();
    ScopedEnvironment(const ScopedEnvironment&) = delete;
    ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;

private:
    std::string name_;
    std::optional<std::string> previous_;
};

} // namespace morvane::testkit
