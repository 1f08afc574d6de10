/*
 * Runs a table of values through scriptStringEscaped and compares each result with the exact text
 * expected.
 */
#include "engine/pages/scriptpage.h"

#include <gtest/gtest.h>

namespace morvane {
namespace {

struct EscapeCase {
    const char* name;
    std::string_view value;
    std::string_view escaped;
};

// The literals carry C++ escapes of their own. The value a\"b has four characters and must become
// the six of a\\\"b; handling the quote first would double the backslash just added for it.
const EscapeCase kEscapeCases[] = {
    {"plain text stays", "Kestrel Mile 1971", "Kestrel Mile 1971"},
    {"double quote", "12\" single", "12\\\" single"},
    {"backslash", "keys\\synth", "keys\\\\synth"},
    {"backslash before a quote is escaped first", "a\\\"b", "a\\\\\\\"b"},
    {"opening angle bracket, so that no value closes the script", "x</script>y", "x\\x3C/script>y"},
    {"lone line feed", "two\nlines", "two\\nlines"},
    {"apostrophe, ampersand and high bytes stay", "O'Dea & M\xF6rk", "O'Dea & M\xF6rk"},
    {"empty", "", ""},
};

TEST(ScriptPage, scriptStringEscapedMakesEveryValueSafeInsideAScriptString)
{
    for (const EscapeCase& c : kEscapeCases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(scriptStringEscaped(c.value), c.escaped);
    }
}

} // namespace
} // namespace morvane
