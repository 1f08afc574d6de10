#pragma once

#include <functional>
#include <string>

namespace morvane::testkit {

// Runs `body` in a child process of this one, forked, and answers what it answered, "" when the
// child ended otherwise; for what cannot be undone in the test's own process, such as leaving the
// network. Call while the process has one thread only.
std::string runInChild(const std::function<std::string()>& body);

} // namespace morvane::testkit
