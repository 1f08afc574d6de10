#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace morvane {

// The catalogue's code page, Windows-1252, against Unicode and UTF-8.

// The byte of `c` in the code page, or empty when the code page lacks it.
std::optional<unsigned char> windows1252Byte(char32_t c);

// The character a byte of the code page stands for.
char32_t windows1252Character(unsigned char byte);

// Decodes the UTF-8 character at `position`, moving past it; empty on invalid UTF-8.
std::optional<char32_t> decodeUtf8At(std::string_view text, std::size_t& position);

void appendUtf8(std::string& out, char32_t c);

// Whether `c` is a control character, which a terminal or a window would act on rather than show:
// the C0 controls, DEL and the C1 controls (the five bytes the code page leaves undefined carry
// C1 controls).
bool isControlCharacter(char32_t c);

// Appends the control character `c` written out in ASCII as JSON writes it: \b, \t, \n, \f, \r,
// else \u00XX.
void appendEscapedControl(std::string& out, char32_t c);

// The UTF-8 text in the code page; empty when it is not valid UTF-8 or holds a character the code
// page lacks.
std::optional<std::string> encodeWindows1252(std::string_view utf8);

// Text of the code page as UTF-8.
std::string decodeWindows1252(std::string_view bytes);

} // namespace morvane
