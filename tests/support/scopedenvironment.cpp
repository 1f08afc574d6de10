/*
 * Saves the variable's old value on construction and puts it back on destruction, through one
 * helper that takes an empty optional to mean "remove the variable".
 */
#include "tests/support/scopedenvironment.h"

#include <cstdlib>

namespace morvane::testkit {
namespace {

void setVariable(const std::string& name, const std::optional<std::string>& value)
{
    if (value) {
        ::setenv(name.c_str(), value->c_str(), 1);
    } else {
        ::unsetenv(name.c_str());
    }
}

} // namespace

ScopedEnvironment::ScopedEnvironment(std::string name, const std::optional<std::string>& value)
    : name_(std::move(name))
{
    // Copied at once, since the change below may invalidate the pointer from getenv.
    if (const char* previous = std::getenv(name_.c_str())) {
        previous_ = previous;
    }
    setVariable(name_, value);
}

ScopedEnvironment::~ScopedEnvironment()
{
    setVariable(name_, previous_);
}

} // namespace morvane::testkit
