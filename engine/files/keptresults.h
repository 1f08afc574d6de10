#pragma once

#include "engine/files/failure.h"
#include "engine/files/systemfile.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>

namespace morvane {

// How many kept pages, and how many bytes of them together, at most.
struct KeptResultsLimits {
    std::size_t pages = 50;
    std::uint64_t bytes = std::uint64_t{200} << 20;
};

// The result pages of a catalogue's earlier searches, kept so that the reader can go back to them
// after the next search has written over the result page: a copy of each, numbered from 1 up
// ("7.html" for the seventh), in a folder of the reader's own below the cache folder,
// <cache>/morvane/kept/<resultFolderName of the catalogue's real path>, for the reader alone. The
// latest pages are kept, as many as the limits allow together; the earlier ones go.
class KeptResults final {
public:
    using Limits = KeptResultsLimits;

    // The largest number a page is kept under: nine digits.
    static constexpr unsigned kLargestNumber = 999'999'999;

    // The kept pages of the catalogue in `dataFolder`. With Missing::Create the folders are made
    // where they are missing, for the reader alone; a folder on the way that is a link, another
    // user's or open to others is refused.
    static Expected<KeptResults, std::error_code> forCatalogue(const std::string& dataFolder,
                                                               SystemFolder::Missing missing, Limits limits = {});

    // Keeps a copy of the result page at `resultPage` under the next number, which it answers, and
    // lets the earliest pages go until the limits hold. A page larger than the limit allows on its
    // own is not kept (TooLarge), and nothing goes for it.
    Expected<unsigned, std::error_code> keep(const std::string& resultPage);

    // The page kept under `number`, for reading.
    Expected<SystemFile, std::error_code> open(unsigned number) const;

    // The number a text names, as an address gives it from outside: one to nine digits, the first
    // not 0; nothing for any other text.
    static std::optional<unsigned> numberIn(std::string_view text);

private:
    KeptResults(SystemFolder folder, Limits limits);

    // The numbers of the pages kept now, the latest first.
    Expected<std::vector<unsigned>, std::error_code> keptNumbers() const;
    void letEarliestGo(const std::vector<unsigned>& latestFirst) const;

    SystemFolder folder_;
    Limits limits_;
};

} // namespace morvane
