#pragma once

#include "engine/files/failure.h"
#include "engine/files/systemfile.h"

#include <optional>
#include <string>
#include <string_view>
#include <system_error>

namespace morvane {

// The folder a search writes its result page into: the catalogue folder when the reader may write
// into it, or may write the page already there in place (a shared catalogue whose result page is
// open to all); else a folder of the reader's own for that catalogue (an installed copy, a
// read-only medium, another user's folder). It is held open from the moment it is chosen, so the
// page goes into the folder that was judged, and never into a catalogue folder judged closed to
// the reader.
class ResultFolder final {
public:
    // The catalogue folder itself, whatever the reader may do there.
    static Expected<ResultFolder, std::error_code> catalogue(const std::string& dataFolder);

    // The folder a search of the catalogue in `dataFolder` writes `page` into; the reader's own is
    // made, for the reader alone, when it is missing. Fails as a write of `page` into the
    // catalogue folder, for the catalogue folder's reason, when the reader may not write there
    // and the folder of the reader's own cannot be had either; the failure then names the folder
    // of the reader's own that was refused, and why, when something else stands in its place.
    static Expected<ResultFolder> forSearch(const std::string& dataFolder, const std::string& page);

    // The folder the window reads the catalogue's result page `page` from: where a search would
    // write it, with nothing made.
    static Expected<ResultFolder, std::error_code> forReading(const std::string& dataFolder, const std::string& page);

    const SystemFolder& folder() const { return folder_; }
    bool isReadersOwn() const { return readersOwn_; }

    std::string pathOf(const std::string& name) const { return path_ + "/" + name; }

    // How a message names the file `name` of the folder: relative, like the catalogue's other
    // files, in the catalogue folder; in full in the reader's own, which the reader did not name.
    std::string shownNameOf(const std::string& name) const;

private:
    // Why neither folder could be had: the catalogue folder's reason, and, once the reader's own
    // was tried, the folder of it that failed (empty when the reader has none) and its reason.
    struct Refusal {
        std::error_code catalogue{};
        std::string readersFolder{};
        std::error_code readersFolderCause{};
    };

    ResultFolder(SystemFolder folder, std::string path, bool readersOwn);

    static Expected<ResultFolder, Refusal> chosen(const std::string& dataFolder, const std::string& page,
                                                  SystemFolder::Missing missing);
    static Expected<ResultFolder, Refusal> readersOwnFor(const std::string& dataFolder, SystemFolder::Missing missing);

    SystemFolder folder_;
    std::string path_;
    bool readersOwn_;
};

// The folder of the reader's own for the result pages of the catalogue in `dataFolder`:
// <cache>/morvane/results/<resultFolderName of its real path>. Empty when the reader has no cache
// folder or the catalogue folder is not there.
std::optional<std::string> readerResultFolder(const std::string& dataFolder);

// The name of the reader's result folder for the catalogue at the real path `realPath`, one name
// for each path and readable: the path with its separators written as "-" and every other byte
// that is not a letter, a digit, ".", "_" or beyond ASCII written as %XX ("/usr/share/morvane/
// orlentis" gives "usr-share-morvane-orlentis", "/" alone "%2F"). A name that would be longer than
// kLongestResultFolderName keeps its end and takes "~" and a 64-bit hash of the whole path.
std::string resultFolderName(std::string_view realPath);

inline constexpr std::size_t kLongestResultFolderName = 120;

} // namespace morvane
