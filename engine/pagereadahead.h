#pragma once

#include "engine/failure.h"
#include "engine/filetable.h"
#include "engine/linesplitter.h"
#include "engine/pageexaminer.h"

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace morvane {

// One listed page as a run takes it: its bytes and the lines that hold the rule's markers, or why
// it cannot be searched.
struct ListedPage {
    std::string name; // the page folder and the list line, as the page is opened and named
    std::string buffer;
    std::string_view contents;
    FoundLines found; // for PageExaminer::markersToFind(), when there are any
    Status failure;
};

// How far ahead of a run its pages may be read.
struct Readahead {
    int threads;            // reading threads; 1 reads each page on the run's own thread when it is taken
    std::size_t pages;      // listed pages read and not yet taken, at most
    std::size_t bytes;      // their bytes, at most, beyond the one page the run waits for
    std::size_t keptBuffer; // a page's buffer larger than this is let go once the page is taken
};

// The readahead a run has when it is given none: one thread per core, at most eight.
Readahead defaultReadahead();
// The same with `threads` reading threads.
Readahead readaheadWith(int threads);

// Reads the pages of a file list in list order and finds their marked lines, on threads of its own
// ahead of the run, which takes them one by one. Taking a page lets go of the one taken before.
// Nothing a reading thread does can be seen from outside: it opens only what a look tells is a
// plain file (anything else is left to the run, which opens it when it takes the page, as it would
// without threads), a failure waits for the run to reach its page, and pages read ahead of a stop
// are thrown away. The file list, the reading and the markers must outlive the readahead.
class PageReadahead final {
public:
    PageReadahead(const PageReading& reading, std::string_view pageFolder, std::string_view list,
                  std::optional<std::span<const Needle* const>> markers, const Readahead& readahead);
    ~PageReadahead();
    PageReadahead(const PageReadahead&) = delete;
    PageReadahead& operator=(const PageReadahead&) = delete;

    // The page of the next line of the list, read; call only while the list has lines left.
    ListedPage& next();

    // Ends the reading threads, throwing away what they read ahead; next() must not follow.
    void stop();

private:
    enum class State { Free, Reading, Read, LeftToRun, Taken };

    struct Slot {
        State state = State::Free;
        std::size_t reserved = 0; // bytes of the page counted against the readahead's bytes
        std::string_view listLine;
        ListedPage page;
    };

    void startThreads(int threads);
    void readAhead();
    bool claimable() const;
    bool reserve(std::unique_lock<std::mutex>& lock, std::size_t index, Slot& slot, std::uint64_t size);
    std::optional<std::uint64_t> plainFileSize(std::string_view listLine) const;
    bool readAheadInto(Slot& slot, std::optional<LineFinder>& finder) const;
    void read(std::string_view listLine, ListedPage& page, std::optional<LineFinder>& finder) const;
    void letGoOfTaken(std::unique_lock<std::mutex>& lock);
    void wakeReaders(bool runWillWait);

    const PageReading& reading_;
    std::string pageFolder_;
    std::optional<std::span<const Needle* const>> markers_;
    Readahead limits_;
    std::optional<LineFinder> runFinder_; // the run's own, for a page it reads itself

    std::mutex mutex_;
    std::condition_variable workToDo_; // for the reading threads
    std::condition_variable pageRead_; // for the run
    LineSplitter lines_;               // the list's lines not yet claimed
    std::size_t claimed_ = 0;          // lines claimed by a reading thread
    std::size_t taken_ = 0;            // pages the run has taken
    std::size_t letGo_ = 0;            // pages the run has let go of
    std::size_t bytesAhead_ = 0;       // bytes reserved by pages read or being read
    bool runWaits_ = false;
    int idleReaders_ = 0;    // reading threads waiting for a page to claim or for room
    int waitingForRoom_ = 0; // those among them waiting for room
    bool stopping_ = false;
    std::vector<Slot> slots_; // page i in slot i % size
    std::vector<std::thread> threads_;
};

} // namespace morvane
