/*
 * Writes the generated files below one root folder and reports failure as a value, with an empty
 * optional meaning success. Text is encoded line by line and binary data is passed on as it is,
 * but both end in save(), which does the actual writing. Folders have to be made with create()
 * beforehand, since saving doesn't make them.
 */
#include "cataloguefolder.h"

#include "textfile.h"
#include "engine/text/windows1252.h"

#include <fstream>
#include <string>
#include <system_error>

namespace morvane {

CatalogueFolder::CatalogueFolder(std::filesystem::path root)
    : root_(std::move(root))
{
}

std::optional<GeneratorError> CatalogueFolder::create(std::string_view relativeFolder) const
{
    const auto folder = root_ / relativeFolder;
    std::error_code failure;
    std::filesystem::create_directories(folder, failure);
    // A folder that already exists is no error, so create_directories()'s own return value, false
    // in that case, is not used.
    if (failure || !std::filesystem::is_directory(folder)) {
        return GeneratorError{GeneratorError::Kind::CannotCreateFolder, folder.string()};
    }
    return std::nullopt;
}

std::optional<GeneratorError> CatalogueFolder::write(const TextFile& file) const
{
    // The whole text is encoded before the file is opened, so a line that can't be encoded leaves
    // an existing file as it was.
    std::string bytes;
    std::size_t lineNumber = 0;
    for (const auto& line : file.lines()) {
        ++lineNumber;
        const auto encoded = encodeWindows1252(line);
        if (!encoded) {
            return GeneratorError{GeneratorError::Kind::UnencodableText, file.relativePath(), lineNumber};
        }
        bytes += *encoded;
        bytes += "\r\n";
    }
    return save(file.relativePath(), bytes);
}

std::optional<GeneratorError> CatalogueFolder::writeBytes(std::string_view relativePath,
                                                          std::span<const unsigned char> bytes) const
{
    return save(std::string(relativePath), std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

std::optional<GeneratorError> CatalogueFolder::save(const std::string& relativePath, std::string_view bytes) const
{
    const auto path = root_ / relativePath;
    // Binary mode keeps the "\r\n" from write() intact where text mode would expand the "\n"
    // again.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    out.close();
    // One test is enough: a failed open, write or closing flush each leaves the stream in a failed
    // state.
    if (!out) {
        return GeneratorError{GeneratorError::Kind::CannotWriteFile, path.string()};
    }
    return std::nullopt;
}

} // namespace morvane
