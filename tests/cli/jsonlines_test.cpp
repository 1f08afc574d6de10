/*
 * Checks the JSON reader that other tests rely on to judge a program's output. Accepted texts are
 * read and written again by rewritten(), so that a whole tree of values is compared as one string.
 * Refused texts are compared by the start of the reason given. The same two kinds of check are
 * then made for JSON Lines, where the reason also begins with the line's number.
 */
#include "tests/support/jsonlines.h"

#include <gtest/gtest.h>

#include <string>

namespace morvane {
namespace {

using testkit::JsonValue;
using testkit::readJson;
using testkit::readJsonLines;

// The value written again without white space, strings with their characters raw but for the
// quote, the backslash and the controls: what the reader made of a text, in a form a case can
// spell.
std::string rewritten(const JsonValue& value)
{
    switch (value.kind) {
    case JsonValue::Kind::Null:
        return "null";
    case JsonValue::Kind::Boolean:
        return value.boolean ? "true" : "false";
    // A number is kept as it was spelled, so -12.5e+3 and 2E-3 come back unchanged and no rounding
    // can hide a misreading.
    case JsonValue::Kind::Number:
        return value.text;
    case JsonValue::Kind::String: {
        std::string out = "\"";
        for (const char c : value.text) {
            if (c == '"' || c == '\\') {
                out += '\\';
                out += c;
            } else if (static_cast<unsigned char>(c) < 0x20) {
                // A control shows as its decimal code, so that a line feed read from an escape is
                // written as <10> and cannot be taken for anything else.
                out += "<" + std::to_string(static_cast<int>(c)) + ">";
            } else {
                out += c;
            }
        }
        return out + "\"";
    }
    case JsonValue::Kind::Array: {
        std::string out = "[";
        for (const JsonValue& item : value.items) {
            // The string starts with its bracket, so a size above 1 means that an item stands
            // there already and a comma is due.
            out += (out.size() > 1 ? "," : "") + rewritten(item);
        }
        return out + "]";
    }
    case JsonValue::Kind::Object: {
        std::string out = "{";
        for (const auto& member : value.members) {
            out += (out.size() > 1 ? "," : "") + ("\"" + member.name + "\":") + rewritten(member.value);
        }
        return out + "}";
    }
    }
    return "?";
}

struct ReadCase {
    const char* name;
    std::string text;
    std::string read; // rewritten
};

// The surrogate pair shows the arithmetic: 0xD83C gives 0x3C, 0xDFB8 gives 0x3B8, and 0x10000 +
// (0x3C << 10) + 0x3B8 is 0x1F3B8, which UTF-8 writes as F0 9F 8E B8.
const ReadCase kReadCases[] = {
    {"an object of every kind of value", R"({"s":"x","n":-12.5e+3,"t":true,"f":false,"z":null,"a":[],"o":{}})",
     R"({"s":"x","n":-12.5e+3,"t":true,"f":false,"z":null,"a":[],"o":{}})"},
    {"white space between the tokens", " {\t\"a\" :\r\n [ 1 , 0 , 0.25 , 2E-3 ] } ", R"({"a":[1,0,0.25,2E-3]})"},
    {"every escape", R"("\" \\ \/ \b \f \n \r \t \u0041 \u00e9")", "\"\\\" \\\\ / <8> <12> <10> <13> <9> A \xC3\xA9\""},
    {"a surrogate pair is one character", R"("\ud83c\udfb8")", "\"\xF0\x9F\x8E\xB8\""},
    {"raw UTF-8 of every length, and DEL", "\"\x7F \xC3\xA9 \xE2\x82\xAC \xF0\x9F\x8E\xB8\"",
     "\"\x7F \xC3\xA9 \xE2\x82\xAC \xF0\x9F\x8E\xB8\""},
    {"members keep their order", R"({"b":1,"a":2})", R"({"b":1,"a":2})"},
};

TEST(JsonReader, readsStrictJson)
{
    for (const ReadCase& c : kReadCases) {
        SCOPED_TRACE(c.name);
        std::string why;
        const std::optional<JsonValue> value = readJson(c.text, why);
        // The assertion ends the test on a refusal, because the next line dereferences the
        // optional.
        ASSERT_TRUE(value) << why;
        EXPECT_EQ(rewritten(*value), c.read);
        EXPECT_EQ(why, "");
    }
}

// The text is a std::string and not a character pointer, since one row holds a NUL byte that would
// cut it short.
struct RefusalCase {
    std::string text;
    const char* why; // the start of the reason
};

// The byte rows each break UTF-8 in another way: E9 stands alone, C0 A9 and E0 80 A9 are longer
// than their character needs, ED A0 80 encodes a surrogate, F4 90 80 80 is 0x110000 and so past
// the last code point, and E2 82 stops early.
const RefusalCase kRefusals[] = {
    {"", "a value missing"},
    {"   ", "a value missing"},
    {R"({"a":1,})", "a member without a quoted name"},
    {R"([1,])", "not a value"},
    {R"({'a':1})", "a member without a quoted name"},
    {R"({a:1})", "a member without a quoted name"},
    {R"({"a" 1})", "a member without its colon"},
    {R"({"a":1)", "an object without its closing brace"},
    {R"([1 2])", "an array without its closing bracket"},
    {R"({"a":1,"a":2})", "a name twice in one object"},
    {R"({"a":1} x)", "more after the value"},
    {R"({"a":1}{"b":2})", "more after the value"},
    {"01", "a number with a leading zero"},
    {"-", "not a value"},
    {"+1", "not a value"},
    {".5", "not a value"},
    {"1.", "a fraction without digits"},
    {"1e", "an exponent without digits"},
    {"NaN", "not a value"},
    {"Infinity", "not a value"},
    {"nul", "an unknown word"},
    {"True", "not a value"},
    {"\"open", "a string without its closing quote"},
    {"\"a\tb\"", "a raw control character in a string"},
    {std::string("\"a\0b\"", 5), "a raw control character in a string"},
    {"\"a\nb\"", "a raw control character in a string"},
    {R"("\x41")", "an unknown escape"},
    {R"("\')", "an unknown escape"},
    {R"("\u00g1")", "a \\u escape that is not hexadecimal"},
    {R"("\u00")", "a short \\u escape"},
    {R"("\udc00")", "a lone low surrogate"},
    {R"("\ud83c")", "a high surrogate without its low one"},
    {R"("\ud83c\u0041")", "a high surrogate without its low one"},
    {"\"\xE9\"", "not UTF-8"},
    {"\"\xC0\xA9\"", "not UTF-8"},
    {"\"\xE0\x80\xA9\"", "not UTF-8"},
    {"\"\xED\xA0\x80\"", "not UTF-8"},
    {"\"\xF4\x90\x80\x80\"", "not UTF-8"},
    {"\"\xE2\x82\"", "not UTF-8"},
    {"// comment\n1", "not a value"},
    {std::string(65, '[') + std::string(65, ']'), "nested too deep"},
};

TEST(JsonReader, refusesWhatStrictJsonIsNot)
{
    for (const RefusalCase& c : kRefusals) {
        SCOPED_TRACE(c.text);
        std::string why;
        EXPECT_FALSE(readJson(c.text, why));
        EXPECT_TRUE(why.starts_with(c.why)) << why;
    }
}

TEST(JsonReader, readsJsonLinesEachEndedWithALineFeed)
{
    std::string why;
    const auto values = readJsonLines("{\"a\":1}\n[true]\n\"x\"\n", why);
    ASSERT_TRUE(values) << why;
    ASSERT_EQ(values->size(), 3u);
    EXPECT_EQ(rewritten((*values)[0]), R"({"a":1})");
    EXPECT_EQ(rewritten((*values)[1]), "[true]");
    EXPECT_EQ(rewritten((*values)[2]), "\"x\"");
    // No text at all is zero values and not a refusal, whereas an empty line between line feeds is
    // refused.
    const auto none = readJsonLines("", why);
    ASSERT_TRUE(none) << why;
    EXPECT_TRUE(none->empty());
}

// A value may not run over a line feed: in the row with {"b": the second line is read alone, so
// its value is missing even though the 2 follows on the next line.
const RefusalCase kLineRefusals[] = {
    {"{\"a\":1}", "line 1: no line feed at its end"},
    {"{\"a\":1}\n{\"b\":2}", "line 2: no line feed at its end"},
    {"{\"a\":1}\r\n", "line 1: a carriage return"},
    {"{\"a\":1}\n\n", "line 2: empty"},
    {"{\"a\":1}\n{\"b\":\n2}\n", "line 2: a value missing"},
    {"{\"a\":1}\n{\"b\":\"\xFF\"}\n", "line 2: not UTF-8"},
};

TEST(JsonReader, refusesLinesThatAreNotJsonLines)
{
    for (const RefusalCase& c : kLineRefusals) {
        SCOPED_TRACE(c.text);
        std::string why;
        EXPECT_FALSE(readJsonLines(c.text, why));
        EXPECT_TRUE(why.starts_with(c.why)) << why;
    }
}

TEST(JsonReader, findsAnObjectsMembersByName)
{
    std::string why;
    const auto value = readJson(R"({"kind":"match","n":3,"none":null})", why);
    ASSERT_TRUE(value) << why;
    EXPECT_EQ(value->names(), (std::vector<std::string>{"kind", "n", "none"}));
    ASSERT_NE(value->member("kind"), nullptr);
    EXPECT_EQ(value->member("kind")->text, "match");
    // A member that holds null and a member that is not there must stay apart: the first answers a
    // value of kind Null, the second a null pointer.
    EXPECT_EQ(value->member("none")->kind, JsonValue::Kind::Null);
    EXPECT_EQ(value->member("missing"), nullptr);
}

} // namespace
} // namespace morvane
