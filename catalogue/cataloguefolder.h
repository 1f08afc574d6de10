#pragma once

#include "generatorerror.h"

#include <filesystem>
#include <optional>
#include <span>
#include <string_view>

namespace morvane {

class TextFile;

// The data folder being written. Files are replaced, never removed: the folder may already hold a
// result page of an earlier search, which must survive a new catalogue.
class CatalogueFolder final {
public:
    explicit CatalogueFolder(std::filesystem::path root);

    std::optional<GeneratorError> create(std::string_view relativeFolder) const;
    std::optional<GeneratorError> write(const TextFile& file) const;
    std::optional<GeneratorError> writeBytes(std::string_view relativePath, std::span<const unsigned char> bytes) const;

private:
    std::optional<GeneratorError> save(const std::string& relativePath, std::string_view bytes) const;

    std::filesystem::path root_;
};

} // namespace morvane
