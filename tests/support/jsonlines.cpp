/*
 * Reads JSON strictly, and gives the reason and place of the first fault. readJsonLines cuts the
 * text into lines and hands each to readJson, which makes a Reader for it. The Reader first checks
 * the whole text for UTF-8, then descends from readValue, which picks a method by the next
 * character; arrays and objects call it again for what they hold. These methods share one position
 * and one depth, and an empty optional passed up through the callers ends the reading.
 */
#include "tests/support/jsonlines.h"

#include <algorithm>
#include <cstdint>

namespace morvane::testkit {
namespace {

// The length of the UTF-8 character at `at`, or 0 where the bytes there are none: overlong forms,
// surrogates and characters past U+10FFFF are not UTF-8.
std::size_t utf8Length(std::string_view text, std::size_t at)
{
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(at);
    std::size_t length = 0;
    std::uint32_t c = 0;
    if (lead < 0x80) {
        return 1;
    } else if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2, c = lead & 0x1Fu;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3, c = lead & 0x0Fu;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4, c = lead & 0x07u;
    } else {
        return 0;
    }
    // The offset must lie inside the text, so the subtraction cannot wrap.
    if (text.size() - at < length) {
        return 0;
    }
    for (std::size_t i = 1; i < length; ++i) {
        if ((byte(at + i) & 0xC0) != 0x80) {
            return 0;
        }
        // Each further byte adds its low six bits: E2 82 AC gives 0x2, then 0x82, then 0x20AC.
        c = (c << 6) | (byte(at + i) & 0x3Fu);
    }
    // Two-byte forms need no check here, as the leads C0 and C1, which could only be overlong,
    // were refused above. E0 80 80 decodes to 0, below 0x800, and is refused; F4 90 80 80 gives
    // 0x110000, past the last character.
    const bool overlong = (length == 3 && c < 0x800) || (length == 4 && c < 0x10000);
    if (overlong || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) {
        return 0;
    }
    return length;
}

// Encodes one character: 0xE9 becomes C3 A9. It does not check for surrogates;
// readEscapedCharacter has refused lone ones and joined pairs before a value gets here.
void appendUtf8(std::string& out, std::uint32_t c)
{
    const auto put = [&](std::uint32_t value) { out.push_back(static_cast<char>(value)); };
    if (c < 0x80) {
        put(c);
    } else if (c < 0x800) {
        put(0xC0 | (c >> 6));
        put(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        put(0xE0 | (c >> 12));
        put(0x80 | ((c >> 6) & 0x3F));
        put(0x80 | (c & 0x3F));
    } else {
        put(0xF0 | (c >> 18));
        put(0x80 | ((c >> 12) & 0x3F));
        put(0x80 | ((c >> 6) & 0x3F));
        put(0x80 | (c & 0x3F));
    }
}

// Serves for one text only: the position never goes back, and the depth is not reset after a
// fault. It keeps a view and a reference, so the text and the reason string must outlive it.
class Reader final {
public:
    Reader(std::string_view text, std::string& why)
        : text_(text),
          why_(why)
    {
    }

    std::optional<JsonValue> readWhole()
    {
        // Checked up front, so that readString can copy bytes one by one without minding where
        // characters begin. Bad bytes are therefore reported ahead of any fault in the syntax.
        for (std::size_t at = 0; at < text_.size();) {
            const std::size_t length = utf8Length(text_, at);
            if (length == 0) {
                return fail("not UTF-8", at);
            }
            at += length;
        }
        std::optional<JsonValue> value = readValue();
        if (value) {
            skipSpace();
            // Only white space may follow the value: "1 2" fails at byte 2.
            if (at_ != text_.size()) {
                return fail("more after the value", at_);
            }
        }
        return value;
    }

private:
    // Arrays and objects nest by recursion, so this bounds the call stack: 64 levels pass and the
    // 65th fails.
    static constexpr int kDeepest = 64;

    // Returns nullopt so that methods with different optional results can return it directly. The
    // first reason is kept, which needs the string to be empty when reading starts.
    std::nullopt_t fail(std::string_view reason, std::size_t at)
    {
        if (why_.empty()) {
            why_ = std::string(reason) + " at byte " + std::to_string(at);
        }
        return std::nullopt;
    }

    bool atEnd() const { return at_ >= text_.size(); }
    char next() const { return text_[at_]; }

    void skipSpace()
    {
        while (!atEnd() && (next() == ' ' || next() == '\t' || next() == '\n' || next() == '\r')) {
            ++at_;
        }
    }

    // Moves on only when the whole word stands here, so after a false the caller can try another
    // word at the same place. At the end of the text nothing matches.
    bool take(std::string_view word)
    {
        if (text_.substr(at_, word.size()) != word) {
            return false;
        }
        at_ += word.size();
        return true;
    }

    std::optional<JsonValue> readValue()
    {
        skipSpace();
        if (atEnd()) {
            return fail("a value missing", at_);
        }
        JsonValue value;
        switch (next()) {
        case '{':
            return readObject();
        case '[':
            return readArray();
        case '"': {
            std::optional<std::string> text = readString();
            if (!text) {
                return std::nullopt;
            }
            value.kind = JsonValue::Kind::String;
            value.text = std::move(*text);
            return value;
        }
        case 't':
        case 'f':
        case 'n':
            return readLiteral();
        default:
            // Any other character ends up here, so the bracket after the comma in "[1,]" is
            // refused as not a value.
            return readNumber();
        }
    }

    // Looks no further than the word itself: in "truex" the x is left for the caller, which
    // refuses it.
    std::optional<JsonValue> readLiteral()
    {
        JsonValue value;
        if (take("true")) {
            value.kind = JsonValue::Kind::Boolean;
            value.boolean = true;
        } else if (take("false")) {
            value.kind = JsonValue::Kind::Boolean;
        } else if (!take("null")) {
            return fail("an unknown word", at_);
        }
        return value;
    }

    std::size_t digits()
    {
        const std::size_t from = at_;
        while (!atEnd() && next() >= '0' && next() <= '9') {
            ++at_;
        }
        return at_ - from;
    }

    std::optional<JsonValue> readNumber()
    {
        const std::size_t start = at_;
        take("-");
        // A zero must stand alone before the point or exponent: 0.5 and -0 pass, 01 does not.
        if (take("0")) {
            if (!atEnd() && next() >= '0' && next() <= '9') {
                return fail("a number with a leading zero", start);
            }
        } else if (digits() == 0) {
            return fail("not a value", start);
        }
        // digits() answers how many it passed, so "1." fails here and "1e" below, while "1.5e+3"
        // passes.
        if (take(".") && digits() == 0) {
            return fail("a fraction without digits", start);
        }
        if (take("e") || take("E")) {
            if (!take("+")) {
                take("-");
            }
            if (digits() == 0) {
                return fail("an exponent without digits", start);
            }
        }
        JsonValue value;
        value.kind = JsonValue::Kind::Number;
        // The number stays as written and is not converted, so no precision or range is lost.
        value.text = std::string(text_.substr(start, at_ - start));
        return value;
    }

    // Takes exactly four digits in either case, the highest first: 00e9 gives 0xE9. The position
    // is never past the end, so the length check cannot wrap.
    std::optional<std::uint32_t> readHex4()
    {
        if (text_.size() - at_ < 4) {
            return fail("a short \\u escape", at_);
        }
        std::uint32_t c = 0;
        for (int i = 0; i < 4; ++i) {
            const char h = text_[at_++];
            c <<= 4;
            if (h >= '0' && h <= '9') {
                c |= static_cast<std::uint32_t>(h - '0');
            } else if (h >= 'a' && h <= 'f') {
                c |= static_cast<std::uint32_t>(h - 'a' + 10);
            } else if (h >= 'A' && h <= 'F') {
                c |= static_cast<std::uint32_t>(h - 'A' + 10);
            } else {
                return fail("a \\u escape that is not hexadecimal", at_ - 1);
            }
        }
        return c;
    }

    // After "\u": one character, a surrogate pair taking a second escape.
    std::optional<std::uint32_t> readEscapedCharacter()
    {
        const std::size_t start = at_;
        const std::optional<std::uint32_t> first = readHex4();
        if (!first) {
            return std::nullopt;
        }
        // A low surrogate counts only as the second half of a pair, which is read below, so one
        // met first is a fault.
        if (*first >= 0xDC00 && *first <= 0xDFFF) {
            return fail("a lone low surrogate", start);
        }
        if (*first < 0xD800 || *first > 0xDBFF) {
            return first;
        }
        if (!take("\\u")) {
            return fail("a high surrogate without its low one", start);
        }
        const std::optional<std::uint32_t> second = readHex4();
        if (!second) {
            return std::nullopt;
        }
        if (*second < 0xDC00 || *second > 0xDFFF) {
            return fail("a high surrogate without its low one", start);
        }
        // Each half carries ten bits: D83D and DE00 give 0x10000 + 0xF400 + 0x200 = 0x1F600.
        return 0x10000 + ((*first - 0xD800) << 10) + (*second - 0xDC00);
    }

    // Must be called with the position on the opening quote, which it steps over; on success the
    // position is just past the closing one. The text returned has its escapes resolved.
    std::optional<std::string> readString()
    {
        const std::size_t start = at_++;
        std::string text;
        while (true) {
            if (atEnd()) {
                return fail("a string without its closing quote", start);
            }
            const char c = text_[at_++];
            if (c == '"') {
                return text;
            }
            // Without the cast, bytes from 0x80 up would be negative where char is signed, and
            // would pass for control characters.
            if (static_cast<unsigned char>(c) < 0x20) {
                return fail("a raw control character in a string", at_ - 1);
            }
            if (c != '\\') {
                text += c;
                continue;
            }
            if (atEnd()) {
                return fail("a string without its closing quote", start);
            }
            const char escape = text_[at_++];
            // The two lists run in step: n is at index 5 in the first, and index 5 of the second
            // is the line feed.
            constexpr std::string_view kEscapes = "\"\\/bfnrt";
            constexpr std::string_view kMeanings = "\"\\/\b\f\n\r\t";
            if (const std::size_t known = kEscapes.find(escape); known != std::string_view::npos) {
                text += kMeanings[known];
            } else if (escape == 'u') {
                const std::optional<std::uint32_t> character = readEscapedCharacter();
                if (!character) {
                    return std::nullopt;
                }
                appendUtf8(text, *character);
            } else {
                // Two back is the backslash, as both it and the character after it have been
                // taken.
                return fail("an unknown escape", at_ - 2);
            }
        }
    }

    std::optional<JsonValue> readArray()
    {
        // Raised here and lowered only on success. A fault leaves it raised, which does no harm
        // because the reading ends there.
        if (++depth_ > kDeepest) {
            return fail("nested too deep", at_);
        }
        ++at_;
        JsonValue array;
        array.kind = JsonValue::Kind::Array;
        skipSpace();
        if (!take("]")) {
            do {
                // After a comma a value is required, so a trailing comma is a fault; the empty
                // array was dealt with before the loop.
                std::optional<JsonValue> item = readValue();
                if (!item) {
                    return std::nullopt;
                }
                array.items.push_back(std::move(*item));
                skipSpace();
            } while (take(","));
            if (!take("]")) {
                return fail("an array without its closing bracket", at_);
            }
        }
        --depth_;
        return array;
    }

    std::optional<JsonValue> readObject()
    {
        if (++depth_ > kDeepest) {
            return fail("nested too deep", at_);
        }
        ++at_;
        JsonValue object;
        object.kind = JsonValue::Kind::Object;
        skipSpace();
        if (!take("}")) {
            do {
                skipSpace();
                if (atEnd() || next() != '"') {
                    return fail("a member without a quoted name", at_);
                }
                const std::size_t nameAt = at_;
                std::optional<std::string> name = readString();
                if (!name) {
                    return std::nullopt;
                }
                if (object.member(*name) != nullptr) {
                    return fail("a name twice in one object", nameAt);
                }
                skipSpace();
                if (!take(":")) {
                    return fail("a member without its colon", at_);
                }
                std::optional<JsonValue> value = readValue();
                if (!value) {
                    return std::nullopt;
                }
                object.members.push_back({std::move(*name), std::move(*value)});
                skipSpace();
            } while (take(","));
            if (!take("}")) {
                return fail("an object without its closing brace", at_);
            }
        }
        --depth_;
        return object;
    }

    std::string_view text_;
    std::string& why_;
    std::size_t at_ = 0;
    int depth_ = 0;
};

} // namespace

// Null when there is no such name. The pointer leads into members, so it lasts only while that
// list is unchanged.
const JsonValue* JsonValue::member(std::string_view name) const
{
    const auto found =
        std::find_if(members.begin(), members.end(), [&](const JsonMember& m) { return m.name == name; });
    return found == members.end() ? nullptr : &found->value;
}

// In the order in which the members stand in the list, which for a value read here is that of the
// text.
std::vector<std::string> JsonValue::names() const
{
    std::vector<std::string> all;
    for (const JsonMember& m : members) {
        all.push_back(m.name);
    }
    return all;
}

std::optional<JsonValue> readJson(std::string_view text, std::string& why)
{
    // Reader keeps a reason that is already there, so one left from an earlier call would hide the
    // new one.
    why.clear();
    return Reader(text, why).readWhole();
}

// Reads one value per line, and a single bad line fails the whole text. The last line needs its
// line feed too; an empty text gives an empty list, not a fault.
std::optional<std::vector<JsonValue>> readJsonLines(std::string_view text, std::string& why)
{
    why.clear();
    std::vector<JsonValue> values;
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t end = text.find('\n', start);
        // Each line before this one gave exactly one value, so the count of values gives the line
        // number, from 1.
        const std::string where = "line " + std::to_string(values.size() + 1) + ": ";
        if (end == std::string_view::npos) {
            why = where + "no line feed at its end";
            return std::nullopt;
        }
        const std::string_view line = text.substr(start, end - start);
        // The carriage return has to be caught here, because readJson would skip it as white space
        // around a value.
        if (line.empty() || line.find('\r') != std::string_view::npos) {
            why = where + (line.empty() ? "empty" : "a carriage return");
            return std::nullopt;
        }
        std::optional<JsonValue> value = readJson(line, why);
        if (!value) {
            // The byte in the reason counts from the start of this line, not of the whole text.
            why = where + why;
            return std::nullopt;
        }
        values.push_back(std::move(*value));
        start = end + 1;
    }
    return values;
}

} // namespace morvane::testkit
