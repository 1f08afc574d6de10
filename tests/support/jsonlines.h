#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace morvane::testkit {

struct JsonMember;

// A JSON value as the strict reader below reads it. A number keeps its text as written.
struct JsonValue {
    enum class Kind { Null, Boolean, Number, String, Array, Object };

    Kind kind = Kind::Null;
    bool boolean = false;
    std::string text;                // a string's characters in UTF-8, or a number as written
    std::vector<JsonValue> items;    // an array's
    std::vector<JsonMember> members; // an object's, in their order; no name twice

    // The member named `name` of an object, or none.
    const JsonValue* member(std::string_view name) const;
    // The names of an object's members, in their order.
    std::vector<std::string> names() const;
};

struct JsonMember {
    std::string name;
    JsonValue value;
};

// One JSON text (RFC 8259), read strictly: valid UTF-8 throughout; one value, with nothing but
// JSON's white space around it; strings without raw control characters, with the standard escapes
// only and \u surrogates in pairs; numbers in JSON's grammar only (no "+", ".5", "01", NaN); no
// trailing commas, no comments; and no name twice in an object. Empty, with the reason in `why`,
// when the text breaks any of these.
std::optional<JsonValue> readJson(std::string_view text, std::string& why);

// JSON Lines: every line a JSON text as readJson reads it and ended with a line feed (no carriage
// return), none empty; an empty text has no lines.
std::optional<std::vector<JsonValue>> readJsonLines(std::string_view text, std::string& why);

} // namespace morvane::testkit
