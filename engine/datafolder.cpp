#include "engine/datafolder.h"

#include <filesystem>

namespace morvane {

std::string programFolder()
{
    std::error_code error;
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error) {
        return std::filesystem::current_path(error).string();
    }
    return program.parent_path().string();
}

std::string defaultDataFolder()
{
    return programFolder() + "/orlentis";
}

} // namespace morvane
