#pragma once

#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace morvane::testkit {

// Compares two pages byte for byte; on a difference, names the first line that differs.
testing::AssertionResult sameBytes(std::string_view actual, std::string_view expected);

// tests/golden/<name>, read whole.
std::string golden(std::string_view name);

} // namespace morvane::testkit
