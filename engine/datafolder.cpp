#include "engine/datafolder.h"

#include "engine/systemfile.h"

#include <filesystem>

namespace morvane {

std::string programFolder()
{
    if (const std::optional<std::string> program = runningProgramPath()) {
        return std::filesystem::path(*program).parent_path().string();
    }
    std::error_code ignored;
    return std::filesystem::current_path(ignored).string();
}

std::string defaultDataFolder()
{
    return programFolder() + "/orlentis";
}

} // namespace morvane
