/*
 * Plans the whole catalogue in memory, then writes it out as lists, pages and assets. Each step
 * returns the first error it meets and run passes it on at once, so files written before the
 * failure stay in the folder. The lists and pages are made from the same finished catalogue, which
 * keeps their file names in agreement.
 */
#include "cataloguegenerator.h"

#include "cataloguefolder.h"
#include "cataloguemodel.h"
#include "catalogueplanner.h"
#include "compilationpagewriter.h"
#include "embeddedassets.h"
#include "indexpagewriter.h"
#include "mainpagewriter.h"
#include "startpageswriter.h"
#include "textfile.h"

#include <utility>

namespace morvane {
namespace {

// Makes a text file with one line per page, in the order of the vector. nameOf picks the line, so
// the same code serves index pages, main pages and compilations, which share no base type.
template <typename Pages, typename NameOf>
TextFile listOf(std::string_view fileName, const Pages& pages, NameOf nameOf)
{
    TextFile list{std::string(fileName)};
    for (const auto& page : pages) {
        list.add(nameOf(page));
    }
    return list;
}

// Splits an embedded text into lines without their line ends, because CatalogueFolder::write adds
// CR LF itself. "a\r\nb" gives "a" and "b"; a newline at the very end adds no empty line, but
// blank lines in between are kept.
TextFile textAsset(const EmbeddedAsset& asset)
{
    TextFile file{std::string(asset.name)};
    const std::string_view text(reinterpret_cast<const char*>(asset.bytes.data()), asset.bytes.size());
    std::size_t start = 0;
    while (start < text.size()) {
        auto end = text.find('\n', start);
        if (end == std::string_view::npos) {
            end = text.size();
        }
        auto line = text.substr(start, end - start);
        if (line.ends_with('\r')) {
            line.remove_suffix(1);
        }
        file.add(std::string(line));
        // Steps over the newline. For a last line without one, start ends up past the size, which
        // also stops the loop.
        start = end + 1;
    }
    return file;
}

} // namespace

CatalogueGenerator::CatalogueGenerator(GeneratorOptions options)
    : options_(std::move(options))
{
}

std::optional<GeneratorError> CatalogueGenerator::run() const
{
    const CatalogueFolder folder(options_.outputFolder);
    // Creating the subfolder also creates its missing parents, the output folder among them. Doing
    // this first means a bad path is reported before any planning.
    if (auto failure = folder.create(CompilationPageWriter::folder)) {
        return failure;
    }
    const auto catalogue = CataloguePlanner(options_.seed, options_.scale).plan();
    if (auto failure = writeLists(folder, catalogue)) {
        return failure;
    }
    if (auto failure = writePages(folder, catalogue)) {
        return failure;
    }
    return writeAssets(folder);
}

std::optional<GeneratorError> CatalogueGenerator::writeLists(const CatalogueFolder& folder, const Catalogue& catalogue)
{
    const auto fileName = [](const auto& page) { return page.fileName; };
    // The three lists are built in full before the first is written.
    for (const auto& list :
         {listOf(bandList, catalogue.indexPages, fileName), listOf(mainList, catalogue.mainPages, fileName),
          listOf(compilationList, catalogue.compilations, fileName)}) {
        if (auto failure = folder.write(list)) {
            return failure;
        }
    }
    return std::nullopt;
}

std::optional<GeneratorError> CatalogueGenerator::writePages(const CatalogueFolder& folder, const Catalogue& catalogue)
{
    const IndexPageWriter indexPages(catalogue);
    for (const auto& index : catalogue.indexPages) {
        if (auto failure = folder.write(indexPages.write(index))) {
            return failure;
        }
    }
    const MainPageWriter mainPages(catalogue);
    // Main and compilation pages are passed by their index in the catalogue, unlike index pages,
    // which are passed as objects.
    for (std::size_t page = 0; page < catalogue.mainPages.size(); ++page) {
        if (auto failure = folder.write(mainPages.write(page))) {
            return failure;
        }
    }
    const CompilationPageWriter compilationPages(catalogue);
    for (std::size_t page = 0; page < catalogue.compilations.size(); ++page) {
        if (auto failure = folder.write(compilationPages.write(page))) {
            return failure;
        }
    }
    const StartPagesWriter startPages(catalogue);
    for (const auto& page :
         {startPages.frameset(), startPages.navigation(), startPages.welcome(), startPages.compilationList()}) {
        if (auto failure = folder.write(page)) {
            return failure;
        }
    }
    return std::nullopt;
}

std::optional<GeneratorError> CatalogueGenerator::writeAssets(const CatalogueFolder& folder)
{
    for (const auto& asset : embeddedAssets()) {
        // Text assets take the encoding path and can fail on a character outside Windows-1252; the
        // others are copied byte for byte.
        auto failure = asset.text ? folder.write(textAsset(asset)) : folder.writeBytes(asset.name, asset.bytes);
        if (failure) {
            return failure;
        }
    }
    return std::nullopt;
}

} // namespace morvane
