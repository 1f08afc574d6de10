#pragma once

#include "engine/pages/resultpage.h"

#include <QString>

namespace morvane {

// "Morvane": the application title, in the windows' captions and as the owner of the settings.
inline QString productName()
{
    return QString::fromLatin1(kProductName.data(), static_cast<qsizetype>(kProductName.size()));
}

} // namespace morvane
