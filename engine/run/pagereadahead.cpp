#include "engine/run/pagereadahead.h"

#include <algorithm>
#include <limits>
#include <new>
#include <pthread.h>
#include <system_error>

namespace morvane {
namespace {

// Pages and bytes each reading thread may be ahead of the run: enough that the threads seldom wait
// for the run while it handles a page of many matches, and that the run seldom waits for them.
constexpr std::size_t kPagesPerThread = 16;
constexpr std::size_t kBytesPerThread = std::size_t{2} << 20;
constexpr std::size_t kKeptBuffer = std::size_t{1} << 20;

// The room each reading thread reads into from the start, the size of most pages several times
// over: the threads' memory is then what it is whatever the catalogue, and reading seldom allocates.
constexpr std::size_t kReaderRoom = std::size_t{64} << 10;

// Turns of the processor the run gives up before it sleeps until the page it waits for is read.
constexpr int kTurnsBeforeSleep = 200;

} // namespace

Readahead readaheadWith(int threads)
{
    const int count = std::max(threads, 1);
    return {.threads = count,
            .pages = static_cast<std::size_t>(count) * kPagesPerThread,
            .bytes = static_cast<std::size_t>(count) * kBytesPerThread,
            .keptBuffer = kKeptBuffer};
}

Readahead defaultReadahead()
{
    const unsigned cores = std::thread::hardware_concurrency();
    return readaheadWith(std::clamp(static_cast<int>(cores), 1, PageReadahead::kMostThreads));
}

PageReadahead::PageReadahead(const PageReading& reading, std::string_view pageFolder, std::string_view list,
                             std::optional<LineFactRules> lineRules, AheadRules aheadRules, const Readahead& readahead)
    : reading_(reading),
      pageFolder_(pageFolder),
      lineRules_(lineRules),
      aheadRules_(std::move(aheadRules)),
      limits_(readahead),
      slots_(limits_.threads > 1 ? std::max<std::size_t>(limits_.pages, 2) : 1),
      wakeEvery_(static_cast<PageNumber>(std::max<std::size_t>(slots_.size() / 2, 1))),
      lines_(list)
{
    if (limits_.threads > 1) {
        startThreads(limits_.threads);
    }
}

PageReadahead::~PageReadahead()
{
    stop();
}

// Fewer threads than asked for, or none, when memory or the system will not give more: the run
// reads whatever they do not.
void PageReadahead::startThreads(int threads)
{
    try {
        rooms_.resize(static_cast<std::size_t>(threads));
        for (ReaderRoom& room : rooms_) {
            room.buffer.resize(std::min(kReaderRoom, limits_.bytes / static_cast<std::size_t>(threads)));
            if (lineRules_) {
                room.finder.emplace(*lineRules_, true);
            }
        }
    } catch (const std::bad_alloc&) {
        rooms_.clear();
    }
    for (ReaderRoom& room : rooms_) {
        try {
            threads_.emplace_back([this, &room] { readAhead(room); });
        } catch (const std::system_error&) {
            break;
        }
    }
}

void PageReadahead::stop()
{
    {
        const std::lock_guard lock(waiting_);
        stopping_.store(true);
    }
    slotFreed_.notify_all();
    for (std::thread& thread : threads_) {
        thread.join();
    }
    threads_.clear();
}

ListedPage& PageReadahead::next()
{
    if (threads_.empty()) {
        ListedPage& page = slots_.front().page;
        if (page.buffer.size() > limits_.keptBuffer) {
            page.buffer = std::string();
        }
        read(lines_.next(), page, page.buffer);
        return page;
    }
    letGoOfTaken();
    const PageNumber number = taken_++;
    Slot& slot = slotOf(number);
    // A page that is being read is mostly there within a few turns of the processor: cheaper to
    // wait for than to sleep for, at every page of a scope whose rule is quick.
    for (int turn = 0; turn < kTurnsBeforeSleep && slot.readUpTo.load(std::memory_order_acquire) != number + 1;
         ++turn) {
        std::this_thread::yield();
    }
    if (slot.readUpTo.load(std::memory_order_acquire) != number + 1) {
        // Said before the page is looked at again, and the thread says it has read the page before
        // it looks whether the run waits: one of the two sees the other.
        std::unique_lock lock(waiting_);
        runWaits_.store(true);
        pageRead_.wait(lock, [&] { return slot.readUpTo.load() == number + 1; });
        runWaits_.store(false);
    }
    if (slot.leftToRun) {
        read(slot.listLine, slot.page, slot.page.buffer);
    }
    return slot.page;
}

void PageReadahead::hold(ListedPage& page)
{
    if (!page.held && !page.failure) {
        read(slotOf(taken_ - 1).listLine, page, page.buffer);
    }
}

// The page taken last: its slot goes to the page that comes a round of slots later, its bytes
// back to the readahead, and a large buffer to the system. The threads that wait for slots are
// woken a few slots at a time, so that the run does not wake one at every page.
void PageReadahead::letGoOfTaken()
{
    if (taken_ == 0) {
        return;
    }
    Slot& slot = slotOf(taken_ - 1);
    if (slot.page.buffer.size() > limits_.keptBuffer) {
        slot.page.buffer = std::string();
    }
    bytesAhead_.fetch_sub(std::exchange(slot.reserved, 0), std::memory_order_relaxed);
    letGo_.store(taken_);
    if (taken_ % wakeEvery_ == 0 && slotWaiters_.load() > 0) {
        const std::lock_guard lock(waiting_);
        slotFreed_.notify_all();
    }
}

// Waits until the slot of page `number` is free, at the next wake after that; false once the
// readahead stops. The run lets go of every page before the one it waits for, so it always
// wakes a thread that holds that page.
bool PageReadahead::waitForSlotOf(PageNumber number)
{
    const auto slots = static_cast<PageNumber>(slots_.size());
    if (number < slots) {
        return !stopping_.load();
    }
    const PageNumber needed = number - slots + 1;
    const PageNumber wake = (needed + wakeEvery_ - 1) / wakeEvery_ * wakeEvery_;
    if (letGo_.load(std::memory_order_acquire) < wake) {
        // As for the run's wait for a page: the count of waiters is raised before the pages let go
        // of are looked at again, and the run lets go of pages before it looks at that count.
        std::unique_lock lock(waiting_);
        ++slotWaiters_;
        slotFreed_.wait(lock, [&] { return stopping_.load() || letGo_.load() >= wake; });
        --slotWaiters_;
    }
    return !stopping_.load();
}

// The next few lines of the list.
PageReadahead::Claim PageReadahead::claim()
{
    const std::lock_guard lock(claiming_);
    Claim claimed{.first = claimed_};
    while (claimed.count < claimed.lines.size() && !lines_.atEnd()) {
        claimed.lines[claimed.count++] = lines_.next();
        ++claimed_;
    }
    return claimed;
}

void PageReadahead::readAhead(ReaderRoom& room)
{
    // Named for whoever looks at the program's threads, in a profiler or the system's lists.
    ::pthread_setname_np(::pthread_self(), "page reader");
    for (Claim claimed = claim(); claimed.count > 0; claimed = claim()) {
        for (std::size_t i = 0; i < claimed.count; ++i) {
            if (!readAheadInto(static_cast<PageNumber>(claimed.first + i), claimed.lines[i], room)) {
                return;
            }
        }
    }
}

// False once the readahead stops.
bool PageReadahead::readAheadInto(PageNumber number, std::string_view listLine, ReaderRoom& room)
{
    if (!waitForSlotOf(number)) {
        return false;
    }
    Slot& slot = slotOf(number);
    slot.listLine = listLine;
    slot.leftToRun = true;
    slot.page.held = false;
    slot.page.examinedAhead = nullptr;
    slot.page.reportedAhead = nullptr;
    if (fitsAThread(listLine)) {
        try {
            readAndExamine(slot, room);
        } catch (const std::bad_alloc&) {
            // Left to the run, for which memory may not run out.
            slot.leftToRun = true;
            slot.page.examinedAhead = nullptr;
            slot.page.reportedAhead = nullptr;
        }
    }
    slot.readUpTo.store(number + 1);
    if (runWaits_.load()) {
        const std::lock_guard lock(waiting_);
        pageRead_.notify_one();
    }
    return true;
}

// The page read into the thread's room and examined there; what the run needs of it taken into the
// slot: a failure as it is, the report of a page examined ahead, else the bytes and lines, where
// there is room for them among those held.
void PageReadahead::readAndExamine(Slot& slot, ReaderRoom& room)
{
    ListedPage& page = slot.page;
    read(slot.listLine, page, room.buffer);
    if (page.failure) {
        slot.leftToRun = false;
        return;
    }
    room.found.clear(false);
    if (room.finder && aheadRules_.make) {
        examineAhead(slot, room.found, *room.finder);
    } else if (room.finder) {
        room.finder->find(page.contents, room.found);
    }
    if (page.examinedAhead) {
        page.held = false;
        page.contents = {};
        slot.leftToRun = false;
    } else if (reserve(slot, page.contents.size() + 1)) {
        holdForRun(slot, room);
    }
    if (room.buffer.size() > limits_.keptBuffer) {
        room.buffer = std::string();
    }
}

// The page's bytes and lines move to the slot, and the slot's room, from its last page, to the
// thread.
void PageReadahead::holdForRun(Slot& slot, ReaderRoom& room)
{
    ListedPage& page = slot.page;
    const std::size_t size = page.contents.size();
    std::swap(page.buffer, room.buffer);
    std::swap(page.found, room.found);
    page.contents = std::string_view(page.buffer.data(), size);
    slot.leftToRun = false;
}

// Whether `listLine` names a plain file a thread may read ahead: no larger than its share of the
// bytes held; anything else (a page too large, a pipe, a device, a missing page) is left to the run.
bool PageReadahead::fitsAThread(std::string_view listLine) const
{
    const std::optional<std::uint64_t> size = plainFileSize(listLine);
    return size && *size < limits_.bytes / static_cast<std::size_t>(limits_.threads);
}

// Room among the bytes held for the run, taken for a page of `bytes`; none when too little is left.
bool PageReadahead::reserve(Slot& slot, std::size_t bytes)
{
    if (bytesAhead_.fetch_add(bytes, std::memory_order_relaxed) + bytes > limits_.bytes) {
        bytesAhead_.fetch_sub(bytes, std::memory_order_relaxed);
        return false;
    }
    slot.reserved = bytes;
    return true;
}

// Memory may run out for a long name, which the run then tries to make itself.
std::optional<std::uint64_t> PageReadahead::plainFileSize(std::string_view listLine) const
{
    try {
        return reading_.plainFileSize(pageFolder_ + std::string(listLine));
    } catch (const std::bad_alloc&) {
        return std::nullopt;
    }
}

// A rule in a new one's state shown the whole page, kept with its reports when it found no fault
// and reported only what depended on the page.
void PageReadahead::examineAhead(Slot& slot, FoundLines& found, LineFinder& finder) const
{
    ListedPage& page = slot.page;
    if (slot.aheadRule) {
        slot.aheadRule->restart();
    } else {
        slot.aheadRule = aheadRules_.make(slot.aheadReport);
    }
    slot.aheadReport.start(*slot.aheadRule, aheadRules_.reported);
    PageExaminer examiner(*slot.aheadRule, LineWalk::TriggerLines, &finder);
    if (!examiner.examine(slot.listLine, page.name, page.contents, found).failed()
        && slot.aheadReport.canBeReportedAgain()) {
        page.examinedAhead = slot.aheadRule.get();
        page.reportedAhead = &slot.aheadReport;
    }
}

// Into `buffer`, the page's own or a thread's room.
void PageReadahead::read(std::string_view listLine, ListedPage& page, std::string& buffer) const
{
    page.name = pageFolder_;
    page.name += listLine;
    page.failure.reset();
    page.contents = {};
    page.held = false;
    page.found.clear(false);
    const Expected<std::size_t> size = reading_.read(page.name, buffer);
    if (!size) {
        page.failure = size.failure();
        return;
    }
    page.contents = std::string_view(buffer.data(), *size);
    page.held = true;
}

} // namespace morvane
