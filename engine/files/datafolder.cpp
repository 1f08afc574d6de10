#include "engine/files/datafolder.h"

#include "engine/files/systemfile.h"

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
    if (const std::optional<std::string> program = runningProgramPath()) {
        return std::filesystem::path(*program).parent_path().string();
    }
    std::error_code ignored;
    return std::filesystem::current_path(ignored).string();
}

std::string dataFolderFor(const std::string& folder)
{
    const std::string beside = folder + "/orlentis";
    if (isFolder(beside)) {
        return beside;
    }
    // The program's folder is a real path (the system resolves the program's links), so taking ".."
    // by the letter leads where the file system would.
    const std::string installed = (std::filesystem::path(folder) / kInstalledCatalogue).lexically_normal().string();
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
