#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace morvane {

// The generator keeps its texts in UTF-8 (readable sources) and writes Windows-1252 bytes, as the
// catalogue pages are read. Returns nothing when the text holds a character the code page lacks or
// is not valid UTF-8.
std::optional<std::string> encodeWindows1252(std::string_view utf8);

} // namespace morvane
