#include "engine/match/hitlines.h"

#include "engine/text/linesplitter.h"

#include <algorithm>
#include <bit>
#include <numeric>

namespace morvane {
namespace {

// The first byte, and the least common of the next ones the filter can reach.
CandidateFilter::NeedleProbes probesFor(const Needle& needle)
{
    const std::string_view folded = needle.folded();
    return {probeAt(folded, 0), probeAt(folded, rarestOffsetAfterTheFirst(folded, CandidateFilter::kMaxOffset + 1))};
}

// The needles that can stand in a line (a CR always ends one), those with the same first byte
// side by side so that the filter tests that byte once for all of them; as indexes into `needles`.
std::vector<std::uint8_t> filterOrder(std::span<const Needle* const> needles)
{
    std::vector<std::uint8_t> order(needles.size());
    std::iota(order.begin(), order.end(), std::uint8_t{0});
    std::erase_if(order, [&](std::uint8_t i) { return needles[i]->folded().find('\r') != std::string_view::npos; });
    std::stable_sort(order.begin(), order.end(), [&](std::uint8_t a, std::uint8_t b) {
        return needles[a]->folded().front() < needles[b]->folded().front();
    });
    return order;
}

std::vector<CandidateFilter::NeedleProbes> probesOf(const std::vector<const Needle*>& needles)
{
    std::vector<CandidateFilter::NeedleProbes> probes;
    for (const Needle* needle : needles) {
        probes.push_back(probesFor(*needle));
    }
    return probes;
}

std::vector<const Needle*> inOrder(std::span<const Needle* const> needles, const std::vector<std::uint8_t>& order)
{
    std::vector<const Needle*> ordered;
    for (const std::uint8_t index : order) {
        ordered.push_back(needles[index]);
    }
    return ordered;
}

using Bits = CandidateFilter::Bits;

// Block positions at and after `bit`, which may be the block's width.
Bits bitsFrom(unsigned bit)
{
    return bit < CandidateFilter::kBlock ? ~Bits{0} << bit : 0;
}

unsigned lowestBit(Bits bits)
{
    return static_cast<unsigned>(std::countr_zero(bits));
}

unsigned highestBit(Bits bits)
{
    return static_cast<unsigned>(std::bit_width(bits)) - 1;
}

} // namespace

bool HitLines::canWalk(std::span<const Needle* const> needles)
{
    return needles.size() <= kMaxNeedleSet
        && std::none_of(needles.begin(), needles.end(), [](const Needle* needle) { return needle->size() == 0; });
}

HitLines::HitLines(std::span<const Needle* const> needles)
    : indexOf_(filterOrder(needles)),
      filtered_(inOrder(needles, indexOf_)),
      filter_(probesOf(filtered_))
{
}

void HitLines::reset(std::string_view page, std::size_t from)
{
    page_ = page;
    position_ = from;
    // The CR that ends the line before, with the LF after it belonging to that line's end.
    lastLineEnd_ =
        from == 0 ? kNotFound : from - (from >= 2 && page[from - 1] == '\n' && page[from - 2] == '\r' ? 2 : 1);
    open_ = false;
    foundCount_ = 0;
}

std::span<const HitLines::Line> HitLines::nextLines()
{
    foundCount_ = 0;
    const std::size_t size = page_.size();
    // Blocks that start before this can read all the bytes the filter needs.
    const std::size_t wholeBlocksEnd = size >= filter_.reach() ? size - filter_.reach() + 1 : 0;
    CandidateFilter::Masks masks;
    while (foundCount_ < kBatch && position_ < size) {
        if (position_ < wholeBlocksEnd) {
            filter_.scan(page_.data() + position_, masks);
        } else {
            filter_.scanScalar(page_.data() + position_, size - position_, masks);
        }
        if (masks.any != 0 || (open_ && masks.lineEnds != 0)) {
            walkBlock(position_, masks);
        }
        const std::size_t blockLastLineEnd = position_ + highestBit(masks.lineEnds | 1u);
        // Without a branch: whether a block holds a CR is a coin toss on most pages.
        lastLineEnd_ = masks.lineEnds != 0 ? blockLastLineEnd : lastLineEnd_;
        position_ += CandidateFilter::kBlock;
    }
    if (position_ >= size && open_) {
        endLine(size);
    }
    return {found_.data(), foundCount_};
}

void HitLines::takeNeedlesAt(std::size_t position, NeedleSet needles)
{
    openHeld_ |= needles;
    for (; needles != 0; needles &= needles - 1) {
        openLastAt_[static_cast<std::size_t>(std::countr_zero(needles))] = position;
    }
}

void HitLines::endLine(std::size_t end)
{
    std::array<std::size_t, kMaxNeedleSet>& lastAt = lastAt_[foundCount_];
    for (NeedleSet held = openHeld_; held != 0; held &= held - 1) {
        const auto needle = static_cast<std::size_t>(std::countr_zero(held));
        lastAt[needle] = openLastAt_[needle] - openStart_;
    }
    found_[foundCount_++] = {openStart_, end, openHeld_, lastAt.data()};
    open_ = false;
}

// Verifies the block's candidates, then takes the needles found and the line ends in page order:
// a needle found starts a line unless one is open, and the open line takes every needle found
// before its line end.
void HitLines::walkBlock(std::size_t at, const CandidateFilter::Masks& masks)
{
    const Bits found = findNeedles(at, masks);
    unsigned from = 0; // the block positions before this are taken
    for (;;) {
        if (open_) {
            const Bits ends = masks.lineEnds & bitsFrom(from);
            const unsigned end = ends != 0 ? lowestBit(ends) : CandidateFilter::kBlock;
            for (Bits inLine = found & bitsFrom(from) & ~bitsFrom(end); inLine != 0; inLine &= inLine - 1) {
                const unsigned bit = lowestBit(inLine);
                takeNeedlesAt(at + bit, heldAt_[bit]);
            }
            if (ends == 0) {
                break;
            }
            endLine(at + end);
            from = end + 1;
            continue;
        }
        const Bits next = found & bitsFrom(from);
        if (next == 0) {
            break;
        }
        const unsigned bit = lowestBit(next);
        openStart_ = lineStartBefore(at, masks.lineEnds & ~bitsFrom(bit));
        openHeld_ = 0;
        takeNeedlesAt(at + bit, heldAt_[bit]);
        open_ = true;
        from = bit + 1;
    }
    for (Bits taken = found; taken != 0; taken &= taken - 1) {
        heldAt_[lowestBit(taken)] = 0;
    }
}

// Which needles stand at each candidate of the block, into heldAt_; the positions where any does.
CandidateFilter::Bits HitLines::findNeedles(std::size_t at, const CandidateFilter::Masks& masks)
{
    Bits found = 0;
    for (std::size_t j = 0; j < filtered_.size(); ++j) {
        for (Bits candidates = masks.needles[j]; candidates != 0; candidates &= candidates - 1) {
            const unsigned bit = lowestBit(candidates);
            if (standsAt(at + bit, *filtered_[j])) {
                heldAt_[bit] |= NeedleSet{1} << indexOf_[j];
                found |= Bits{1} << bit;
            }
        }
    }
    return found;
}

// Where the line holding block `at`'s position starts; `lineEndsBefore` marks the block's CRs
// before that position.
std::size_t HitLines::lineStartBefore(std::size_t at, CandidateFilter::Bits lineEndsBefore) const
{
    const std::size_t lineEnd = lineEndsBefore != 0 ? at + highestBit(lineEndsBefore) : lastLineEnd_;
    if (lineEnd == kNotFound) {
        return 0;
    }
    std::size_t start = lineEnd + 1;
    if (start < page_.size() && page_[start] == '\n') {
        ++start;
    }
    return start;
}

long lineNumberAt(std::string_view page, std::size_t offset)
{
    LineSplitter lines(page);
    long number = 0;
    while (!lines.atEnd() && lines.position() <= offset) {
        (void)lines.next();
        ++number;
    }
    return number;
}

} // namespace morvane
