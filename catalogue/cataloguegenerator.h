#pragma once

#include "generatoroptions.h"
#include "generatorerror.h"

#include <optional>

namespace morvane {

class CatalogueFolder;
struct Catalogue;

// Invents the catalogue for the options and writes the complete data folder: the three file lists,
// the band index, main and compilation pages, the start pages, the style sheet and the pictures.
class CatalogueGenerator final {
public:
    explicit CatalogueGenerator(GeneratorOptions options);

    std::optional<GeneratorError> run() const;

    static constexpr std::string_view bandList = "bandfilelist.txt";
    static constexpr std::string_view mainList = "mainfilelist.txt";
    static constexpr std::string_view compilationList = "compfilelist.txt";

private:
    static std::optional<GeneratorError> writeLists(const CatalogueFolder& folder, const Catalogue& catalogue);
    static std::optional<GeneratorError> writePages(const CatalogueFolder& folder, const Catalogue& catalogue);
    static std::optional<GeneratorError> writeAssets(const CatalogueFolder& folder);

    GeneratorOptions options_;
};

} // namespace morvane
