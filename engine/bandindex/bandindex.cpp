/*
 * Gathers the band entries of the listed index pages into one vector, in list order and, within a
 * page, in line order. readListedPages walks the list and hands each page's text to addEntriesOf,
 * which adds to the shared vector. The first file failure is passed up as it came, and the entries
 * gathered so far are dropped.
 */
#include "engine/bandindex/bandindex.h"

#include "engine/files/filetable.h"
#include "engine/text/linesplitter.h"
#include "engine/scopes/scope.h"

#include <new>

namespace morvane {
namespace {

void addEntriesOf(std::string_view page, std::vector<BandIndexEntry>& entries)
{
    for (LineSplitter lines(page); !lines.atEnd();) {
        const std::string_view line = lines.next();
        if (isBandEntryLine(line)) {
            // An entry line that yields no entry even after cleaning is passed over; it does not
            // fail the reading.
            if (std::optional<BandIndexEntry> entry = bandIndexEntryOf(cleanedBandEntry(line))) {
                entries.push_back(std::move(*entry));
            }
        }
    }
}

Expected<std::vector<BandIndexEntry>> readListedPages(FileTable& files, const ScopeInfo& scope)
{
    auto list = files.openForReading(std::string(scope.listFile));
    if (!list) {
        return list.failure();
    }
    std::vector<BandIndexEntry> entries;
    while (!(*list)->atEnd()) {
        auto line = (*list)->readLine();
        if (!line) {
            return line.failure();
        }
        auto page = files.openForReading(std::string(scope.pageFolder) + std::string(*line));
        if (!page) {
            return page.failure();
        }
        addEntriesOf((*page)->contents(), entries);
        // Closed before the next list line is read, since a file still open in this run is refused
        // and the list may name the same page again.
        files.close(*page);
    }
    return entries;
}

} // namespace

// As a search run, one that runs out of memory fails rather than ending the program: a list may
// name one large page many times.
Expected<std::vector<BandIndexEntry>> readBandIndex(const std::string& dataFolder)
{
    const ScopeInfo& scope = scopeInfo(ScopeKind::BandNames);
    FileTable files(dataFolder);
    try {
        return readListedPages(files, scope);
    } catch (const std::bad_alloc&) {
        // The failure names the file list, whichever page was being read when memory ran out.
        return fileFailure(std::string(scope.listFile), FileAccess::Read,
                           std::make_error_code(std::errc::not_enough_memory));
    }
}

} // namespace morvane
