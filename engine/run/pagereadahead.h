#pragma once

#include "engine/files/failure.h"
#include "engine/files/filetable.h"
#include "engine/text/linesplitter.h"
#include "engine/run/pageexaminer.h"
#include "engine/run/pagereport.h"
#include "engine/pages/printer.h"
#include "engine/scopes/scoperule.h"

#include <array>
#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <limits>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace morvane {

// Makes a new rule of the run's scope and text, reporting to `printer`.
using NewRule = std::function<std::unique_ptr<ScopeRule>(Printer& printer)>;

// The rules that examine pages ahead of a run, and what their reports keep of each match: the parts
// the run's printer reads.
struct AheadRules {
    NewRule make;
    MatchParts reported;
};

// One listed page as a run takes it: its bytes and the lines that hold the rule's markers, or why
// it cannot be searched; and, when a rule examined the whole page ahead from a new rule's state
// without a fault, reporting only what depended on the page, that rule and its reports (see
// ScopeRule::standsNew), in place of its bytes.
struct ListedPage {
    std::string name; // the page folder and the list line, as the page is opened and named
    std::string buffer;
    std::string_view contents; // the page's bytes, when `held`
    bool held = false;
    FoundLines found; // for PageExaminer::linesToFind(), when they were found ahead
    std::optional<Failure> failure;
    const ScopeRule* examinedAhead = nullptr;
    const PageReport* reportedAhead = nullptr;
};

// How far ahead of a run its pages may be read.
struct Readahead {
    int threads;       // reading threads; 1 reads each page on the run's own thread when it is taken
    std::size_t pages; // listed pages read and not yet let go of by the run, at most
    // The bytes of the pages held for the run, at most; a page that finds no room, or larger than a
    // thread's share of them, is read by the run.
    std::size_t bytes;
    std::size_t keptBuffer; // a page's buffer larger than this is let go once the run is done with it
};

// The readahead a run has when it is given none: one thread per core, at most kMostThreads.
Readahead defaultReadahead();
// The same with `threads` reading threads.
Readahead readaheadWith(int threads);

// Reads the pages of a file list in list order and finds their marked lines, on threads of its own
// ahead of the run, which takes them one by one; taking a page lets go of the one taken before.
// Nothing a reading thread does can be seen from outside: it opens only what a look tells is a
// plain file (anything else is left to the run, which opens it when it takes the page, as it would
// without threads), a failure waits for the run to reach its page, and pages read ahead of a stop
// are thrown away. The reading threads have a new rule examine each page where `aheadRules` make one,
// and where that rule finds the lines of a page with their facts, the run has only to use them if it
// examines the page itself; without such rules they find the lines of every page. The file list, the
// reading and the rules must outlive the readahead.
class PageReadahead final {
public:
    // More threads than this read no faster from the page cache on the machine measured (15 cores),
    // and only take cores from the rest of the desktop.
    static constexpr int kMostThreads = 12;

    PageReadahead(const PageReading& reading, std::string_view pageFolder, std::string_view list,
                  std::optional<LineFactRules> lineRules, AheadRules aheadRules, const Readahead& readahead);
    ~PageReadahead();
    PageReadahead(const PageReadahead&) = delete;
    PageReadahead& operator=(const PageReadahead&) = delete;

    // The page of the next line of the list, read; call only while the list has lines left.
    ListedPage& next();
    // The bytes of the page next() gave, read now when the threads let go of them for a page examined
    // ahead, which the run examines itself after all.
    void hold(ListedPage& page);

    // Ends the reading threads, throwing away what they read ahead; next() must not follow.
    void stop();

private:
    // Page numbers, counted from 0, as the slots publish them. A line takes at least its line
    // end, so a list holds fewer lines than its bytes, and numbers a round of slots past them fit.
    using PageNumber = std::uint32_t;
    static_assert(kLargestReadFile * 2 < std::numeric_limits<PageNumber>::max());

    // Page n is read into slot n % slots, which is free for it once the run has let go of page
    // n - slots, and holds it once `readUpTo` is n + 1. A page examined ahead keeps its report and
    // its rule there; its bytes only when the run needs them.
    struct Slot {
        std::atomic<PageNumber> readUpTo{0};
        bool leftToRun = false;
        std::size_t reserved = 0; // bytes of the page counted against the readahead's bytes
        std::string_view listLine;
        ListedPage page;
        PageReport aheadReport;
        std::unique_ptr<ScopeRule> aheadRule; // made for the slot's first page, restarted for the next
    };

    // Lines of the list a thread takes at once: few, so that the threads take turns page by page
    // but seldom meet over the list.
    static constexpr std::size_t kLinesPerClaim = 4;

    struct Claim {
        PageNumber first = 0;
        std::size_t count = 0;
        std::array<std::string_view, kLinesPerClaim> lines{};
    };

    // What a reading thread reads a page into and finds its lines in: its own, so that the bytes
    // of a page examined ahead need not outlive the examination.
    struct ReaderRoom {
        std::string buffer;
        FoundLines found;
        std::optional<LineFinder> finder;
    };

    void startThreads(int threads);
    void readAhead(ReaderRoom& room);
    Claim claim();
    bool readAheadInto(PageNumber number, std::string_view listLine, ReaderRoom& room);
    void readAndExamine(Slot& slot, ReaderRoom& room);
    bool fitsAThread(std::string_view listLine) const;
    bool reserve(Slot& slot, std::size_t bytes);
    void holdForRun(Slot& slot, ReaderRoom& room);
    std::optional<std::uint64_t> plainFileSize(std::string_view listLine) const;
    void read(std::string_view listLine, ListedPage& page, std::string& buffer) const;
    void examineAhead(Slot& slot, FoundLines& found, LineFinder& finder) const;
    void letGoOfTaken();
    bool waitForSlotOf(PageNumber number);
    Slot& slotOf(PageNumber number) { return slots_[number % slots_.size()]; }

    const PageReading& reading_;
    std::string pageFolder_;
    std::optional<LineFactRules> lineRules_;
    AheadRules aheadRules_;
    Readahead limits_;

    std::vector<Slot> slots_;
    PageNumber taken_ = 0; // pages the run has taken; the last of them is the run's until the next
    // Pages the run has let go of, told to the threads that wait for a slot a few at a time.
    std::atomic<PageNumber> letGo_{0};
    PageNumber wakeEvery_;
    std::atomic<std::size_t> bytesAhead_{0};
    std::atomic<bool> stopping_{false};

    // Who waits, for a page or a slot, waits under this lock, and is woken under it; whether
    // anyone waits is told without it, in the one order of all such calls (see next()).
    std::mutex waiting_;
    std::condition_variable pageRead_;  // for the run
    std::condition_variable slotFreed_; // for the reading threads
    std::atomic<bool> runWaits_{false};
    std::atomic<int> slotWaiters_{0};

    std::mutex claiming_;
    LineSplitter lines_;     // the list's lines not yet claimed, under claiming_
    PageNumber claimed_ = 0; // under claiming_

    // One for each thread, made before the threads start, so that what they hold is the same
    // whatever the catalogue and however long the run, and reading seldom allocates.
    std::vector<ReaderRoom> rooms_;
    std::vector<std::thread> threads_;
};

} // namespace morvane
