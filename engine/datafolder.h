#pragma once

#include <string>

namespace morvane {

// The folder that holds the running program, without a trailing separator.
std::string programFolder();

// The catalogue's data folder beside the program: the program folder + "/orlentis".
std::string defaultDataFolder();

} // namespace morvane
