#include "engine/datafolder.h"

#include <filesystem>

namespace morvane {

const std::string_view kInstalledCatalogue = MORVANE_INSTALLED_CATALOGUE;

namespace {

bool isFolder(const std::string& path)
{
    std::error_code error;
    return std::filesystem::is_directory(path, error);
}

} // namespace

std::string programFolder()
{
    std::error_code error;
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error) {
        return std::filesystem::current_path(error).string();
    }
    return program.parent_path().string();
}

std::string dataFolderFor(const std::string& folder)
{
    const std::string beside = folder + "/orlentis";
    if (isFolder(beside)) {
        return beside;
    }
    // The program's folder is a real path (the system resolves the program's links), so taking ".."
    // by the letter leads where the file system would.
    const std::string installed =
        (std::filesystem::path(folder) / kInstalledCatalogue).lexically_normal().string();
    if (isFolder(installed)) {
        return installed;
    }
    return beside;
}

std::string defaultDataFolder()
{
    return dataFolderFor(programFolder());
}

} // namespace morvane
