#include "engine/pagereadahead.h"

#include <algorithm>
#include <new>
#include <system_error>

namespace morvane {
namespace {

// More threads than this read no faster from the page cache on the machines measured, and only
// take cores from the rest of the desktop.
constexpr int kMostThreads = 8;

// Pages and bytes each reading thread may be ahead of the run: enough that the threads seldom wait
// for the run while it handles a page of many matches, and that the run seldom waits for them.
constexpr std::size_t kPagesPerThread = 8;
constexpr std::size_t kBytesPerThread = std::size_t{2} << 20;
constexpr std::size_t kKeptBuffer = std::size_t{1} << 20;

} // namespace

Readahead readaheadWith(int threads)
{
    const auto count = static_cast<std::size_t>(std::max(threads, 1));
    return {.threads = std::max(threads, 1),
            .pages = count * kPagesPerThread,
            .bytes = count * kBytesPerThread,
            .keptBuffer = kKeptBuffer};
}

Readahead defaultReadahead()
{
    const unsigned cores = std::thread::hardware_concurrency();
    return readaheadWith(std::clamp(static_cast<int>(cores), 1, kMostThreads));
}

PageReadahead::PageReadahead(const PageReading& reading, std::string_view pageFolder, std::string_view list,
                             std::optional<std::span<const Needle* const>> markers, const Readahead& readahead)
    : reading_(reading),
      pageFolder_(pageFolder),
      markers_(markers),
      limits_(readahead),
      lines_(list)
{
    if (markers_) {
        runFinder_.emplace(*markers_);
    }
    if (limits_.threads > 1) {
        startThreads(limits_.threads);
    }
    if (threads_.empty()) {
        slots_.resize(1);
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
    slots_.resize(std::max<std::size_t>(limits_.pages, 1));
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
    {
        const std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    workToDo_.notify_all();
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
    std::unique_lock lock(mutex_);
    letGoOfTaken(lock);
    Slot& slot = slots_[taken_ % slots_.size()];
    while (claimed_ <= taken_ || (slot.state != State::Read && slot.state != State::LeftToRun)) {
        wakeReaders(true);
        runWaits_ = true;
        pageRead_.wait(lock);
        runWaits_ = false;
    }
    ++taken_;
    const bool leftToRun = slot.state == State::LeftToRun;
    slot.state = State::Taken;
    lock.unlock();
    if (leftToRun) {
        read(slot.listLine, slot.page, runFinder_);
    }
    return slot.page;
}

// The page taken last: its room goes back to the readahead, and a large buffer to the system.
void PageReadahead::letGoOfTaken(std::unique_lock<std::mutex>& lock)
{
    if (letGo_ == taken_) {
        return;
    }
    Slot& slot = slots_[letGo_ % slots_.size()];
    if (slot.page.buffer.size() > limits_.keptBuffer) {
        lock.unlock();
        slot.page.buffer = std::string();
        lock.lock();
    }
    bytesAhead_ -= slot.reserved;
    slot.reserved = 0;
    slot.state = State::Free;
    ++letGo_;
    wakeReaders(false);
}

// Threads that wait are woken a few free slots at a time, not at every page, unless the run is
// about to wait for one of them or a thread waits for the room just let go of.
void PageReadahead::wakeReaders(bool runWillWait)
{
    if (idleReaders_ == 0) {
        return;
    }
    const std::size_t batch = std::max<std::size_t>(slots_.size() / 4, 1);
    if (runWillWait || waitingForRoom_ > 0 || letGo_ % batch == 0) {
        workToDo_.notify_all();
    }
}

bool PageReadahead::claimable() const
{
    return !lines_.atEnd() && claimed_ < letGo_ + slots_.size();
}

void PageReadahead::readAhead()
{
    std::optional<LineFinder> finder;
    if (markers_) {
        finder.emplace(*markers_);
    }
    std::unique_lock lock(mutex_);
    for (;;) {
        ++idleReaders_;
        workToDo_.wait(lock, [&] { return stopping_ || claimable(); });
        --idleReaders_;
        if (stopping_) {
            return;
        }
        const std::size_t index = claimed_++;
        Slot& slot = slots_[index % slots_.size()];
        slot.state = State::Reading;
        slot.listLine = lines_.next();
        lock.unlock();
        const std::optional<std::uint64_t> size = plainFileSize(slot.listLine);
        lock.lock();
        const bool readable = size && reserve(lock, index, slot, *size);
        if (stopping_) {
            return;
        }
        if (readable) {
            lock.unlock();
            const bool read = readAheadInto(slot, finder);
            lock.lock();
            slot.state = read ? State::Read : State::LeftToRun;
        } else {
            slot.state = State::LeftToRun;
        }
        if (runWaits_) {
            pageRead_.notify_one();
        }
    }
}

// Room for a page of `size` bytes among the bytes read ahead, waiting for the run to let go of
// others where there is none; the page the run takes next always has room, so that the run never
// waits for a page that waits for room. False when the readahead stops meanwhile.
bool PageReadahead::reserve(std::unique_lock<std::mutex>& lock, std::size_t index, Slot& slot, std::uint64_t size)
{
    const std::size_t bytes = static_cast<std::size_t>(std::min<std::uint64_t>(size, kLargestReadFile)) + 1;
    const auto hasRoom = [&] { return stopping_ || bytesAhead_ + bytes <= limits_.bytes || index == taken_; };
    if (!hasRoom()) {
        ++idleReaders_;
        ++waitingForRoom_;
        workToDo_.wait(lock, hasRoom);
        --waitingForRoom_;
        --idleReaders_;
    }
    if (stopping_) {
        return false;
    }
    slot.reserved = bytes;
    bytesAhead_ += bytes;
    return true;
}

// False when the page is left to the run: memory ran out here, and may not there.
bool PageReadahead::readAheadInto(Slot& slot, std::optional<LineFinder>& finder) const
{
    try {
        read(slot.listLine, slot.page, finder);
        return true;
    } catch (const std::bad_alloc&) {
        return false;
    }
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
    page.found.clear();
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
