#pragma once

#include <string>
#include <string_view>

namespace morvane {

// Lower-case ASCII form of a UTF-8 name, accents taken off ("Mañana Drive" -> "manana drive"):
// the order of the index pages and the anchor names are built from it.
std::string foldToAscii(std::string_view utf8);

// The anchor name of a band's section: its folded name with letters and digits only.
std::string anchorName(std::string_view utf8Name);

} // namespace morvane
