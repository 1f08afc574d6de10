// Throughput of the matching helpers every scope runs on each page line, in bytes per second.

#include "engine/match/candidatefilter.h"
#include "engine/match/closingscan.h"
#include "engine/match/hitlines.h"
#include "engine/match/matcher.h"
#include "engine/text/textcase.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace {

using namespace morvane;

// A page-like text: markup-heavy lines of running text, personnel and discography cells.
std::string samplePage(std::size_t bytes)
{
    static const char* const lines[] = {
        "<p>Formed in Harwick in 1967, the group toured the northern clubs before their first single.</p>\r\n",
        "<TD WIDTH=250>Tomas Ravell</TD>\r\n",
        "<TD WIDTH=150>Lead Guitar, Vocals</TD>\r\n",
        "<TR>\r\n",
        "<TD WIDTH=50><B>ALBUMS</B></TD>\r\n",
        "<TD WIDTH=300>Glass Orchard</TD>\r\n",
        "<TD WIDTH=250>Pellmark PLM 2041</TD>\r\n",
        "<TD>1969</TD>\r\n",
        "</TR>\r\n",
    };
    std::string page;
    // Adds whole lines until the size is reached, so the page can be longer than asked:
    // samplePage(40) is the first line alone, 98 bytes.
    for (std::size_t i = 0; page.size() < bytes; ++i) {
        page += lines[i % std::size(lines)];
    }
    return page;
}

void BM_Fold(benchmark::State& state)
{
    const std::string page = samplePage(static_cast<std::size_t>(state.range(0)));
    // Made once outside the loop, so no allocation is timed; foldInto gets only a pointer and must
    // stay within page.size() bytes.
    std::string out(page.size(), '\0');
    for (auto _ : state) {
        foldInto(page, out.data());
        // Together these two make the compiler treat the folded bytes as read, so it cannot drop
        // the writes.
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    // Uses the page's real size, not the size asked for, so the bytes per second stay right for
    // short pages.
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * page.size()));
}
BENCHMARK(BM_Fold)->Arg(40)->Arg(1 << 12)->Arg(1 << 16);

// Chooses the function BM_Find times, so both searches run on the same text and needle.
enum class Search { Contains, Last };

// A search in a text as it stands, ignoring case: state.range(0) bytes of the sample page, from one
// page line (what the rules search now) to a whole page.
void BM_Find(benchmark::State& state, Search search, const char* needleText)
{
    const std::string text = samplePage(static_cast<std::size_t>(state.range(0)));
    const Needle needle(needleText);
    for (auto _ : state) {
        if (search == Search::Last) {
            benchmark::DoNotOptimize(findLast(text, needle));
        } else {
            benchmark::DoNotOptimize(contains(text, needle));
        }
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
// Neither needle is in the sample page, so no hit can end a search early. The marker begins with
// "<", which the page is full of, while the other text begins with a rare letter.
BENCHMARK_CAPTURE(BM_Find, contains_absent_text, Search::Contains, "zebrafinch")->Arg(64)->Arg(1 << 16);
BENCHMARK_CAPTURE(BM_Find, contains_absent_marker, Search::Contains, "<a name=")->Arg(64)->Arg(1 << 16);
BENCHMARK_CAPTURE(BM_Find, last_absent_text, Search::Last, "zebrafinch")->Arg(64)->Arg(1 << 16);
BENCHMARK_CAPTURE(BM_Find, last_absent_marker, Search::Last, "<a name=")->Arg(64)->Arg(1 << 16);

void BM_Cut(benchmark::State& state)
{
    // The marker stands at the very start, and the first "<" after it comes 45 bytes later, at the
    // end of the cell. The rate counts the whole line.
    const std::string text = "<TD WIDTH=150>Lead Guitar, Vocals, Harmonica and Tambourine</TD></TR>";
    const Needle marker("<TD WIDTH=150>");
    const Needle closing("<");
    for (auto _ : state) {
        benchmark::DoNotOptimize(cut(text, marker, 0, closing));
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_Cut);

// The markers of the discography scope: the most a scope looks for in one pass.
const std::vector<Needle>& discographyMarkers()
{
    // Static, because markersFirst hands out pointers to these needles. Their order matters too,
    // since a count takes them from the front: 1 is a marker the sample page lacks, and 3 includes
    // the "<TD WIDTH=50><B>" it holds.
    static const std::vector<Needle> markers = {
        Needle("<a name="),
        Needle("<h3 align=\"left\"><font face=\"Verdana, Arial, Helvetica, sans-serif\"><b>"),
        Needle("<TD WIDTH=50><B>"),
        Needle("<TD WIDTH=300>"),
        Needle("<TD WIDTH=250>"),
        Needle("<TD>"),
        Needle("</TR>"),
        Needle("</table"),
        Needle("zebrafinch"),
    };
    return markers;
}

std::vector<const Needle*> markersFirst(std::size_t count)
{
    std::vector<const Needle*> needles;
    for (std::size_t i = 0; i < count; ++i) {
        // The index is not checked, so `count` may be at most the nine markers of the list.
        needles.push_back(&discographyMarkers()[i]);
    }
    return needles;
}

void BM_CandidateFilter(benchmark::State& state, CandidateFilter::Lanes lanes)
{
    // SkipWithError only marks the run as skipped; the return is what keeps a filter from being
    // built for instructions the processor does not have.
    if (!CandidateFilter::hasLanes(lanes)) {
        state.SkipWithError("this processor lacks these lanes");
        return;
    }
    const std::string page = samplePage(1 << 16);
    std::vector<CandidateFilter::NeedleProbes> probes;
    for (const Needle* needle : markersFirst(static_cast<std::size_t>(state.range(0)))) {
        const auto lead = static_cast<unsigned char>(needle->folded()[0]);
        // Every marker must have at least four bytes for this; the shortest, "<TD>", has its ">"
        // here.
        const auto other = static_cast<unsigned char>(needle->folded()[3]);
        // Two probes for each needle, at offsets 0 and 3, each with the folded byte expected there
        // and its capital bits.
        probes.push_back({{0, capitalBits(lead), lead}, {3, capitalBits(other), other}});
    }
    const CandidateFilter filter(probes, lanes);
    CandidateFilter::Masks masks{};
    for (auto _ : state) {
        // A step starts only where reach() bytes are left, so the filter is not pointed too near
        // the end of the page.
        for (std::size_t at = 0; at + filter.reach() <= page.size(); at += CandidateFilter::kBlock) {
            filter.scan(page.data() + at, masks);
            benchmark::DoNotOptimize(masks.any);
        }
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * page.size()));
}
// The argument is the number of needles, taken from the front of the marker list.
BENCHMARK_CAPTURE(BM_CandidateFilter, scalar, CandidateFilter::Lanes::Scalar)->Arg(1)->Arg(9);
BENCHMARK_CAPTURE(BM_CandidateFilter, sse2, CandidateFilter::Lanes::Sse2)->Arg(1)->Arg(3)->Arg(9);
BENCHMARK_CAPTURE(BM_CandidateFilter, avx2, CandidateFilter::Lanes::Avx2)->Arg(1)->Arg(3)->Arg(9);
BENCHMARK_CAPTURE(BM_CandidateFilter, avx512, CandidateFilter::Lanes::Avx512)->Arg(1)->Arg(3)->Arg(9);

// The walk over a page's lines that hold one of the first `count` discography markers.
void BM_HitLines(benchmark::State& state)
{
    const std::string page = samplePage(1 << 16);
    // Built once, so only the reset and the walk are timed.
    HitLines walker(markersFirst(static_cast<std::size_t>(state.range(0))));
    for (auto _ : state) {
        // The round before walked to the end of the page, so each round has to begin anew.
        walker.reset(page);
        // Lines come in groups, and an empty group ends the walk; back() is therefore called on a
        // group that has a line.
        for (auto lines = walker.nextLines(); !lines.empty(); lines = walker.nextLines()) {
            benchmark::DoNotOptimize(lines.back().held);
        }
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * page.size()));
}
BENCHMARK(BM_HitLines)->Arg(1)->Arg(3)->Arg(9);

// The check that no table cell of a page without the search text is left without its closing "<",
// which spares the quiet walk every cell line.
void BM_ClosingScan(benchmark::State& state, CandidateFilter::Lanes lanes)
{
    if (!CandidateFilter::hasLanes(lanes)) {
        state.SkipWithError("this processor lacks these lanes");
        return;
    }
    const std::string page = samplePage(1 << 16);
    // Offset 2 is where "<TD" has its D. The scan is given a span over this one probe.
    const ClosingScan::Probe cell{2, capitalBits('d'), 'd'};
    const ClosingScan scan('<', std::span(&cell, 1), lanes);
    for (auto _ : state) {
        // Each cell line of the sample page has its closing "<", so there is no open cell to find.
        benchmark::DoNotOptimize(scan.mayLeaveOpen(page));
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * page.size()));
}
BENCHMARK_CAPTURE(BM_ClosingScan, scalar, CandidateFilter::Lanes::Scalar);
BENCHMARK_CAPTURE(BM_ClosingScan, avx2, CandidateFilter::Lanes::Avx2);
BENCHMARK_CAPTURE(BM_ClosingScan, avx512, CandidateFilter::Lanes::Avx512);

} // namespace

// Supplies main, which runs the benchmarks registered above and reads the library's own options.
BENCHMARK_MAIN();
