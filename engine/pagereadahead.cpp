#include "engine/pagereadahead.h"

#include <algorithm>
#include <limits>
#include <new>
#include <pthread.h>
#include <system_error>

namespace morvane {
namespace {

// Pages and bytes each reading thread may be ahead of the run: enough that the threads seldom wait
// for the run while it handles a page of many matches, and that the run seldom waits for them.
constexpr std::size_t kPagesPerThread = 32;
constexpr std::size_t kBytesPerThread = std::size_t{2} << 20;
constexpr std::size_t kKeptBuffer = std::size_t{1} << 20;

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
                             std::optional<LineFactRules> lineRules, const Readahead& readahead)
    : reading_(reading),
      pageFolder_(pageFolder),
      lineRules_(lineRules),
      limits_(readahead),
      slots_(limits_.threads > 1 ? std::max<std::size_t>(limits_.pages, 2) : 1),
      wakeEvery_(static_cast<PageNumber>(std::max<std::size_t>(slots_.size() / 2, 1))),
      lines_(list)
{
    // The run finds the facts of the lines it is shown only.
    if (lineRules_) {
        runFinder_.emplace(*lineRules_, false);
    }
    if (limits_.threads > 1) {
        startThreads(limits_.threads);
    }
}

PageReadahead::~PageReadahead()
{
    stop();
}

// Fewer threads than asked for, or none, when the system will not start more: the run reads
// whatever they do not.
void PageReadahead::startThreads(int threads)
{
    for (int i = 0; i < threads; ++i) {
        try {
            threads_.emplace_back([this] { readAhead(); });
        } catch (const std::system_error&) {
            break;
        }
    }
}

void PageReadahead::stop()
{
    stopping_.store(true);
    // A thread that waits for a slot wakes when the count changes, and then sees the stop.
    letGo_.fetch_add(1);
    letGo_.notify_all();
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
        read(lines_.next(), page, runFinder_);
        return page;
    }
    letGoOfTaken();
    const PageNumber number = taken_++;
    Slot& slot = slotOf(number);
    for (PageNumber read = slot.readUpTo.load(std::memory_order_acquire); read != number + 1;
         read = slot.readUpTo.load(std::memory_order_acquire)) {
        slot.readUpTo.wait(read, std::memory_order_acquire);
    }
    if (slot.leftToRun) {
        read(slot.listLine, slot.page, runFinder_);
    }
    return slot.page;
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
    letGo_.store(taken_, std::memory_order_release);
    if (taken_ % wakeEvery_ == 0) {
        letGo_.notify_all();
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
    for (PageNumber letGo = letGo_.load(std::memory_order_acquire); letGo < wake && !stopping_.load();
         letGo = letGo_.load(std::memory_order_acquire)) {
        letGo_.wait(letGo, std::memory_order_acquire);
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

void PageReadahead::readAhead()
{
    // Named for whoever looks at the program's threads, in a profiler or the system's lists.
    ::pthread_setname_np(::pthread_self(), "page reader");
    std::optional<LineFinder> finder;
    if (lineRules_) {
        finder.emplace(*lineRules_, true);
    }
    for (Claim claimed = claim(); claimed.count > 0; claimed = claim()) {
        for (std::size_t i = 0; i < claimed.count; ++i) {
            if (!readAheadInto(static_cast<PageNumber>(claimed.first + i), claimed.lines[i], finder)) {
                return;
            }
        }
    }
}

// False once the readahead stops.
bool PageReadahead::readAheadInto(PageNumber number, std::string_view listLine, std::optional<LineFinder>& finder)
{
    if (!waitForSlotOf(number)) {
        return false;
    }
    Slot& slot = slotOf(number);
    slot.listLine = listLine;
    slot.leftToRun = true;
    if (reserve(slot, listLine)) {
        try {
            read(listLine, slot.page, finder);
            slot.leftToRun = false;
        } catch (const std::bad_alloc&) {
            // Left to the run, for which memory may not run out.
        }
    }
    slot.readUpTo.store(number + 1, std::memory_order_release);
    slot.readUpTo.notify_one();
    return true;
}

// Room among the bytes read ahead for the plain file `listLine` names, taken for it; none for a
// page too large for what room is left, nor for one that is not a plain file.
bool PageReadahead::reserve(Slot& slot, std::string_view listLine)
{
    const std::optional<std::uint64_t> size = plainFileSize(listLine);
    if (!size || *size >= limits_.bytes) {
        return false;
    }
    const std::size_t bytes = static_cast<std::size_t>(*size) + 1;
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

void PageReadahead::read(std::string_view listLine, ListedPage& page, std::optional<LineFinder>& finder) const
{
    page.name = pageFolder_;
    page.name += listLine;
    page.failure.reset();
    page.contents = {};
    const Expected<std::size_t> size = reading_.read(page.name, page.buffer);
    if (!size) {
        page.failure = size.failure();
        return;
    }
    page.contents = std::string_view(page.buffer.data(), *size);
    if (finder) {
        finder->find(page.contents, page.found);
    }
}

} // namespace morvane
