#include "engine/files/resultfolder.h"

#include <array>
#include <cstdint>
#include <filesystem>
#include <utility>

namespace morvane {
namespace {

// The folders below the reader's cache folder that hold one result folder per catalogue.
constexpr std::array<std::string_view, 2> kResultsInCache{"morvane", "results"};

constexpr std::string_view kHexDigits = "0123456789ABCDEF";

// "~" and sixteen hex digits end a name that was cut.
constexpr std::size_t kHashedEnding = 17;

bool keptAsItIs(unsigned char byte)
{
    return (byte >= 'a' && byte <= 'z') || (byte >= 'A' && byte <= 'Z') || (byte >= '0' && byte <= '9') || byte == '.'
        || byte == '_' || byte >= 0x80;
}

std::string escaped(std::string_view realPath)
{
    if (realPath == "/") {
        return "%2F";
    }
    std::string name;
    realPath.remove_prefix(realPath.starts_with('/') ? 1 : 0);
    for (const char c : realPath) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == '/') {
            name += '-';
        } else if (keptAsItIs(byte)) {
            name += c;
        } else {
            name += '%';
            name += kHexDigits[byte >> 4];
            name += kHexDigits[byte & 0xF];
        }
    }
    return name;
}

// FNV-1a: enough to tell apart the few catalogues of one reader whose paths are too long to be
// written out.
std::uint64_t hashOf(std::string_view bytes)
{
    std::uint64_t hash = 0xCBF29CE484222325;
    for (const char c : bytes) {
        hash ^= static_cast<unsigned char>(c);
        hash *= 0x100000001B3;
    }
    return hash;
}

std::string hexOf(std::uint64_t value)
{
    std::string hex(16, '0');
    for (auto digit = hex.rbegin(); digit != hex.rend(); ++digit, value >>= 4) {
        *digit = kHexDigits[value & 0xF];
    }
    return hex;
}

// The first place from `from` on where a name may be cut: neither inside a %XX nor inside a
// UTF-8 character, so that what is kept still reads as the path did.
std::size_t cutPoint(const std::string& name, std::size_t from)
{
    const auto insideEscape = [&](std::size_t at) {
        return (at >= 1 && name[at - 1] == '%') || (at >= 2 && name[at - 2] == '%');
    };
    const auto continuesACharacter = [&](std::size_t at) {
        return (static_cast<unsigned char>(name[at]) & 0xC0) == 0x80;
    };
    while (from < name.size() && (insideEscape(from) || continuesACharacter(from))) {
        ++from;
    }
    return from;
}

// Where the reader's result folder for a catalogue is: the cache folder, and the name below it.
struct ReaderFolderPlace {
    std::string cache;
    std::string name;

    // The folders from the cache down, each below the one before: the cache's own folders, then
    // the catalogue's.
    std::array<std::string_view, kResultsInCache.size() + 1> below() const
    {
        return {kResultsInCache[0], kResultsInCache[1], name};
    }

    std::string path() const
    {
        std::string path = cache;
        for (const std::string_view folder : below()) {
            path += '/';
            path += folder;
        }
        return path;
    }
};

std::optional<ReaderFolderPlace> readerFolderPlaceFor(const std::string& dataFolder)
{
    std::optional<std::string> cache = readerCacheFolder();
    if (!cache) {
        return std::nullopt;
    }
    std::error_code error;
    const std::filesystem::path realPath = std::filesystem::canonical(dataFolder, error);
    if (error) {
        return std::nullopt;
    }
    return ReaderFolderPlace{std::move(*cache), resultFolderName(realPath.string())};
}

// Whether `cause` refused something that stands where a folder of the reader's own should be: a
// link, another user's folder, one open to others, a file. The reader is told which and why, and
// can put it right; a cache the reader cannot write to, or none at all, leaves the catalogue
// folder's refusal alone to be said.
bool standsInTheWay(const std::error_code& cause)
{
    return cause == FileRefusal::SymbolicLink || cause == FileRefusal::OthersFolder
        || cause == FileRefusal::OpenToOthers || cause == std::errc::not_a_directory;
}

} // namespace

ResultFolder::ResultFolder(SystemFolder folder, std::string path, bool readersOwn)
    : folder_(std::move(folder)),
      path_(std::move(path)),
      readersOwn_(readersOwn)
{
}

Expected<ResultFolder, std::error_code> ResultFolder::catalogue(const std::string& dataFolder)
{
    auto folder = SystemFolder::open(dataFolder);
    if (!folder) {
        return folder.failure();
    }
    return ResultFolder(std::move(*folder), dataFolder, false);
}

Expected<ResultFolder> ResultFolder::forSearch(const std::string& dataFolder, const std::string& page)
{
    auto folder = chosen(dataFolder, page, SystemFolder::Missing::Create);
    if (!folder) {
        const Refusal& refusal = folder.failure();
        Failure failure = fileFailure(page, FileAccess::Write, refusal.catalogue);
        if (standsInTheWay(refusal.readersFolderCause)) {
            failure.readersFolder = refusal.readersFolder;
            failure.readersFolderCause = refusal.readersFolderCause;
        }
        return failure;
    }
    return std::move(*folder);
}

Expected<ResultFolder, std::error_code> ResultFolder::forReading(const std::string& dataFolder, const std::string& page)
{
    auto folder = chosen(dataFolder, page, SystemFolder::Missing::Fail);
    if (!folder) {
        const Refusal& refusal = folder.failure();
        return refusal.readersFolderCause ? refusal.readersFolderCause : refusal.catalogue;
    }
    return std::move(*folder);
}

// Whatever keeps the catalogue folder from being written to, or makes it doubtful, sends the page
// to the reader's own folder: a folder that cannot be judged is not written into. A page already
// in it that the reader may open for writing, and may write as every result page (a plain file
// of one name), stays where it is: the catalogue's owner left it open to be written. It is only
// opened to be judged, and closed as it was.
Expected<ResultFolder, ResultFolder::Refusal>
ResultFolder::chosen(const std::string& dataFolder, const std::string& page, SystemFolder::Missing missing)
{
    auto catalogueFolder = catalogue(dataFolder);
    if (!catalogueFolder) {
        return Refusal{.catalogue = catalogueFolder.failure()};
    }
    const std::error_code catalogueRefusal = catalogueFolder->folder().writeAccess();
    if (!catalogueRefusal || SystemFile::openForWriting(catalogueFolder->folder(), page, SystemFolder::Missing::Fail)) {
        return std::move(*catalogueFolder);
    }
    auto readersOwn = readersOwnFor(dataFolder, missing);
    if (!readersOwn) {
        Refusal refusal = readersOwn.failure();
        refusal.catalogue = catalogueRefusal;
        return refusal;
    }
    return readersOwn;
}

Expected<ResultFolder, ResultFolder::Refusal> ResultFolder::readersOwnFor(const std::string& dataFolder,
                                                                          SystemFolder::Missing missing)
{
    const std::optional<ReaderFolderPlace> place = readerFolderPlaceFor(dataFolder);
    if (!place) {
        return Refusal{.readersFolderCause = std::make_error_code(std::errc::no_such_file_or_directory)};
    }
    std::string path = place->cache;
    auto folder = SystemFolder::open(path, missing);
    // A folder that fails ends the walk, `path` naming it.
    for (const std::string_view name : place->below()) {
        if (!folder) {
            break;
        }
        path += '/';
        path += name;
        folder = folder->openOwnFolder(std::string(name), missing);
    }
    if (!folder) {
        return Refusal{.readersFolder = path, .readersFolderCause = folder.failure()};
    }
    return ResultFolder(std::move(*folder), path, true);
}

std::string ResultFolder::shownNameOf(const std::string& name) const
{
    return readersOwn_ ? pathOf(name) : name;
}

std::optional<std::string> readerResultFolder(const std::string& dataFolder)
{
    const std::optional<ReaderFolderPlace> place = readerFolderPlaceFor(dataFolder);
    if (!place) {
        return std::nullopt;
    }
    return place->path();
}

std::string resultFolderName(std::string_view realPath)
{
    const std::string name = escaped(realPath);
    if (name.size() <= kLongestResultFolderName) {
        return name;
    }
    const std::size_t kept = kLongestResultFolderName - kHashedEnding;
    return name.substr(cutPoint(name, name.size() - kept)) + "~" + hexOf(hashOf(realPath));
}

} // namespace morvane
