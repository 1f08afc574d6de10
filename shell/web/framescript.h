#pragma once

#include <QString>

namespace morvane {

// A script function, find(parent, name), that answers the frame named `name` wherever it sits among
// the frames of the window `parent` and theirs, or null when there is none.
QString namedFrameFinder();

} // namespace morvane
