// Throughput of the matching helpers every scope runs on each page line, in bytes per second.

#include "engine/matcher.h"
#include "engine/textcase.h"

#include <benchmark/benchmark.h>

#include <string>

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
    for (std::size_t i = 0; page.size() < bytes; ++i) {
        page += lines[i % std::size(lines)];
    }
    return page;
}

void BM_Fold(benchmark::State& state)
{
    const std::string page = samplePage(static_cast<std::size_t>(state.range(0)));
    std::string out(page.size(), '\0');
    for (auto _ : state) {
        foldInto(page, out.data());
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * page.size()));
}
BENCHMARK(BM_Fold)->Arg(1 << 12)->Arg(1 << 16);

enum class Search { Contains, Last };

void BM_Find(benchmark::State& state, Search search, const char* needleText)
{
    const std::string page = samplePage(1 << 16);
    const std::string foldedPage = folded(page);
    const FoldedText text{page, foldedPage};
    const Needle needle(needleText);
    for (auto _ : state) {
        if (search == Search::Last) {
            benchmark::DoNotOptimize(findLast(text, needle));
        } else {
            benchmark::DoNotOptimize(contains(text, needle));
        }
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * page.size()));
}
BENCHMARK_CAPTURE(BM_Find, contains_absent_text, Search::Contains, "zebrafinch");
BENCHMARK_CAPTURE(BM_Find, contains_absent_marker, Search::Contains, "<a name=");
BENCHMARK_CAPTURE(BM_Find, last_absent_text, Search::Last, "zebrafinch");
BENCHMARK_CAPTURE(BM_Find, last_absent_marker, Search::Last, "<a name=");

void BM_Cut(benchmark::State& state)
{
    const std::string line = "<TD WIDTH=150>Lead Guitar, Vocals, Harmonica and Tambourine</TD></TR>";
    const std::string foldedLine = folded(line);
    const FoldedText text{line, foldedLine};
    const Needle marker("<TD WIDTH=150>");
    const Needle closing("<");
    for (auto _ : state) {
        benchmark::DoNotOptimize(cut(text, marker, 0, closing));
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * line.size()));
}
BENCHMARK(BM_Cut);

} // namespace

BENCHMARK_MAIN();
