#include "engine/files/keptresults.h"

#include "engine/files/resultfolder.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <filesystem>
#include <functional>
#include <utility>

namespace morvane {
namespace {

// The folders below the reader's cache folder that hold one folder of kept pages per catalogue.
constexpr std::array<std::string_view, 2> kKeptInCache{"morvane", "kept"};

constexpr std::string_view kPageEnding = ".html";

// How many numbers taken meanwhile a page passes over before it is given up.
constexpr int kNumbersTried = 100;

std::string pageName(unsigned number)
{
    return std::to_string(number) + std::string(kPageEnding);
}

// The number of a kept page's name, "7.html"; nothing for a name of anything else.
std::optional<unsigned> numberOfName(std::string_view name)
{
    if (!name.ends_with(kPageEnding)) {
        return std::nullopt;
    }
    name.remove_suffix(kPageEnding.size());
    return KeptResults::numberIn(name);
}

} // namespace

KeptResults::KeptResults(SystemFolder folder, Limits limits)
    : folder_(std::move(folder)),
      limits_(limits)
{
}

Expected<KeptResults, std::error_code> KeptResults::forCatalogue(const std::string& dataFolder,
                                                                 SystemFolder::Missing missing, Limits limits)
{
    const std::optional<std::string> cache = readerCacheFolder();
    std::error_code error;
    const std::filesystem::path realPath = std::filesystem::canonical(dataFolder, error);
    if (!cache || error) {
        return std::make_error_code(std::errc::no_such_file_or_directory);
    }
    auto folder = SystemFolder::open(*cache, missing);
    for (const std::string_view name : kKeptInCache) {
        if (!folder) {
            return folder.failure();
        }
        folder = folder->openOwnFolder(std::string(name), missing);
    }
    if (!folder) {
        return folder.failure();
    }
    folder = folder->openOwnFolder(resultFolderName(realPath.string()), missing);
    if (!folder) {
        return folder.failure();
    }
    return KeptResults(std::move(*folder), limits);
}

Expected<unsigned, std::error_code> KeptResults::keep(const std::string& resultPage)
{
    Expected<SystemFile, std::error_code> page = SystemFile::openForReading(resultPage);
    if (!page) {
        return page.failure();
    }
    std::string bytes;
    const Expected<std::size_t, std::error_code> read = page->readAll(bytes, std::min(limits_.bytes, kLargestReadFile));
    if (!read) {
        return read.failure();
    }
    bytes.resize(*read);
    Expected<std::vector<unsigned>, std::error_code> kept = keptNumbers();
    if (!kept) {
        return kept.failure();
    }
    // Another program keeping a page of the same catalogue at the same moment may take the number
    // first: its page stays, and this one goes under the next number free.
    unsigned number = kept->empty() ? 1 : kept->front() + 1;
    for (int attempt = 0;; ++attempt, ++number) {
        if (number > kLargestNumber) {
            return std::make_error_code(std::errc::value_too_large);
        }
        const std::error_code error = folder_.addNewFile(pageName(number), bytes);
        if (!error) {
            break;
        }
        if (error != std::errc::file_exists || attempt == kNumbersTried) {
            return error;
        }
    }
    kept->insert(kept->begin(), number);
    letEarliestGo(*kept);
    return number;
}

Expected<SystemFile, std::error_code> KeptResults::open(unsigned number) const
{
    if (number == 0 || number > kLargestNumber) {
        return std::make_error_code(std::errc::no_such_file_or_directory);
    }
    return SystemFile::openInside(folder_, pageName(number));
}

std::optional<unsigned> KeptResults::numberIn(std::string_view text)
{
    constexpr std::size_t kMostDigits = 9;
    if (text.empty() || text.size() > kMostDigits || text.front() == '0'
        || !std::ranges::all_of(text, [](char c) { return c >= '0' && c <= '9'; })) {
        return std::nullopt;
    }
    unsigned number = 0;
    std::from_chars(text.data(), text.data() + text.size(), number);
    return number;
}

Expected<std::vector<unsigned>, std::error_code> KeptResults::keptNumbers() const
{
    const Expected<std::vector<std::string>, std::error_code> names = folder_.plainFileNames();
    if (!names) {
        return names.failure();
    }
    std::vector<unsigned> numbers;
    for (const std::string& name : *names) {
        if (const std::optional<unsigned> number = numberOfName(name)) {
            numbers.push_back(*number);
        }
    }
    std::ranges::sort(numbers, std::greater<>());
    return numbers;
}

// A page that cannot be removed is left; the next page kept tries again.
void KeptResults::letEarliestGo(const std::vector<unsigned>& latestFirst) const
{
    std::uint64_t bytes = 0;
    for (std::size_t i = 0; i < latestFirst.size(); ++i) {
        const std::string name = pageName(latestFirst[i]);
        bytes += folder_.plainFileSize(name).value_or(0);
        if (i >= limits_.pages || bytes > limits_.bytes) {
            folder_.removeFile(name);
        }
    }
}

} // namespace morvane
