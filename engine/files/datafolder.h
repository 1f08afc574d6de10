#pragma once

#include <string>
#include <string_view>

namespace morvane {

// Where an installed program finds the catalogue installed with it, relative to its own folder
// (for an install under /usr: "../share/morvane/orlentis"). The build sets it from the install layout.
extern const std::string_view kInstalledCatalogue;

// The folder that holds the running program, without a trailing separator.
std::string programFolder();

// The catalogue a program in `folder` opens when it is given none: the folder "orlentis" beside the
// program (the build folder, or a copy of the program kept together with its catalogue), else the
// catalogue installed with it. When neither exists it is the one beside the program, which a failing
// search then names.
std::string dataFolderFor(const std::string& folder);

// The catalogue of the running program: dataFolderFor(programFolder()).
std::string defaultDataFolder();

} // namespace morvane
