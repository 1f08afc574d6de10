/*
 * Builds the frameset and the three pages that lead a reader into the catalogue. The frameset
 * loads the navigation page on the left and the welcome page in the frame named by contentFrame;
 * the navigation links carry that name as their target, so the two must agree. Each public method
 * returns a complete TextFile and can be called in any order, as the only shared state is the
 * catalogue, which is just read. Figures, samples and lists are computed from it at each call.
 */
#include "startpageswriter.h"

#include "cataloguemodel.h"
#include "compilationpagewriter.h"
#include "htmltext.h"
#include "indexpagewriter.h"
#include "pagelayout.h"

#include <set>

namespace morvane {
namespace {

constexpr std::string_view navigationPage = "nav.html";
constexpr std::string_view welcomePage = "welcome.html";
constexpr std::string_view compilationListPage = "complist.html";
constexpr std::size_t sampleEntryCount = 6;

// Inserts commas from the right, so the positions still to come stay valid. 1234567 has 7 digits:
// the first comma goes in at 4, the next at 1, giving 1,234,567. With 123 the position starts at 0
// and the loop does not run, so there is no leading comma.
std::string thousands(std::size_t number)
{
    auto digits = std::to_string(number);
    // The position is signed because it drops below zero: two digits start at -1, which as an
    // unsigned number would be huge and keep the loop going.
    for (auto position = static_cast<int>(digits.size()) - 3; position > 0; position -= 3) {
        digits.insert(static_cast<std::size_t>(position), ",");
    }
    return digits;
}

std::string figureRow(std::string_view what, std::size_t count)
{
    return "<TR><TD class=\"figure\">" + thousands(count) + "</TD><TD>" + std::string(what) + "</TD></TR>";
}

} // namespace

StartPagesWriter::StartPagesWriter(const Catalogue& catalogue)
    : catalogue_(catalogue)
{
}

// Writes its own head instead of calling openPage, because a frameset stands in place of the body
// that openPage would open. The only body here is the one inside NOFRAMES, for browsers that show
// no frames.
TextFile StartPagesWriter::frameset() const
{
    TextFile page("morvane.html");
    page.add("<HTML><HEAD>");
    page.add("<TITLE>Morvane</TITLE>");
    page.add("<META HTTP-EQUIV=\"Content-Type\" CONTENT=\"text/html; charset=windows-1252\">");
    page.add("</HEAD>");
    page.add("<FRAMESET COLS=\"184,*\" FRAMEBORDER=\"0\" BORDER=\"0\" FRAMESPACING=\"0\">");
    page.add("<FRAME SRC=\"" + std::string(navigationPage)
             + "\" NAME=\"navFrame\" SCROLLING=\"auto\" NORESIZE MARGINWIDTH=\"0\" MARGINHEIGHT=\"0\">");
    page.add("<FRAME SRC=\"" + std::string(welcomePage) + "\" NAME=\"" + std::string(contentFrame)
             + "\" SCROLLING=\"auto\">");
    page.add("<NOFRAMES>");
    page.add("<BODY><P>This catalogue is laid out in frames. <a href=\"" + std::string(welcomePage)
             + "\">Open the welcome page</a> to read it without them.</P></BODY>");
    page.add("</NOFRAMES>");
    page.add("</FRAMESET>");
    page.add("</HTML>");
    return page;
}

TextFile StartPagesWriter::navigation() const
{
    // Without a target the links would open in the narrow navigation frame itself.
    const std::string target = " target=\"" + std::string(contentFrame) + "\"";
    // The braces matter: with parentheses this line would declare a function taking a std::string,
    // not a page.
    TextFile page{std::string(navigationPage)};
    openPage(page, {titleLine("Contents"), "", "nav"});
    page.add(
        "<P class=\"logo\"><a href=\"" + std::string(welcomePage) + "\"" + target
        + "><img src=\"morvane.jpg\" width=\"149\" height=\"180\" border=\"0\" alt=\"Morvane - Welcome\"></a></P>");
    page.add("<P class=\"navhead\">Bands A&ndash;Z</P>");
    page.add(letterBar(catalogue_, std::nullopt, contentFrame));
    page.add("<P class=\"navhead\">Compilations</P>");
    page.add("<P class=\"navlinks\"><a href=\"" + std::string(compilationListPage) + "\"" + target + ">All "
             + thousands(catalogue_.compilations.size()) + " compilations</a></P>");
    page.add("<P class=\"navhead\">Catalogue</P>");
    page.add("<P class=\"navlinks\"><a href=\"" + std::string(welcomePage) + "\"" + target + ">Welcome</a></P>");
    page.add("<P class=\"navnote\">Search in the toolbar finds band names, people in the line-ups, records, "
             "compilation tracks or any text.</P>");
    closePage(page);
    return page;
}

TextFile StartPagesWriter::welcome() const
{
    TextFile page{std::string(welcomePage)};
    openPage(page, {titleLine("Welcome"), "", ""});
    page.add("<H1 class=\"title\">Morvane</H1>");
    page.add("<P class=\"subtitle\">A reference catalogue of bands, their line-ups and their records</P>");
    page.add("<HR class=\"rule\">");
    page.add("<P>This catalogue describes the bands of the beat, folk, soul and psychedelic years, from the "
             "skiffle groups of the late fifties to the last of the progressive outfits. Every entry tells where "
             "a band came from, how it toured and when it split, lists the people who played in it and gives a "
             "discography of its singles, EPs and albums, with the later reissues and retrospectives.</P>");
    page.add("<P>Choose a letter on the left to open the index of bands under it, or browse the compilations, "
             "whose tracks lead back to the entries of the bands that recorded them.</P>");
    page.add("<H2>In this edition</H2>");
    addFigures(page);
    page.add("<H2>Browse</H2>");
    // An empty target leaves the attribute out, so the letters open in the frame that already
    // shows this page.
    page.add(letterBar(catalogue_, std::nullopt, ""));
    page.add("<P><a href=\"" + std::string(compilationListPage)
             + "\">All compilations</a>, arranged by series, each with its track list.</P>");
    page.add("<H2>From the catalogue</H2>");
    addSampleEntries(page);
    page.add("<H2>Searching</H2>");
    page.add("<P>The Search button in the toolbar looks through the whole catalogue: the band names of the "
             "index pages, the personnel listings, the discographies, the compilation listings or the full "
             "text of every entry. Type at least three letters; the results open here, with links to the "
             "entries they were found in.</P>");
    page.add("<HR class=\"rule\">");
    page.add("<P class=\"colophon\">Morvane &middot; compiled and edited by the Morvane editors &middot; first "
             "edition, June 2003</P>");
    closePage(page);
    return page;
}

// Counts everything from the catalogue, so the welcome page always matches the data it was built
// with.
void StartPagesWriter::addFigures(TextFile& page) const
{
    // A set counts each name once, so somebody listed in three bands adds one to the figure. Two
    // people with the same name also count as one.
    std::set<std::string> people;
    std::size_t records = 0;
    for (const auto& band : catalogue_.bands) {
        for (const auto& member : band.members) {
            people.insert(member.name);
        }
        records += band.records.size();
    }
    std::size_t tracks = 0;
    for (const auto& compilation : catalogue_.compilations) {
        tracks += compilation.tracks.size();
    }
    page.add("<TABLE class=\"figures\" border=\"0\" cellspacing=\"0\" cellpadding=\"3\">");
    page.add(figureRow("bands, on " + thousands(catalogue_.mainPages.size()) + " pages", catalogue_.bands.size()));
    page.add(figureRow("people in the line-ups", people.size()));
    page.add(figureRow("records in the discographies", records));
    page.add(figureRow("compilations, with " + thousands(tracks) + " tracks", catalogue_.compilations.size()));
    page.add("</TABLE>");
}

// Splits the bands into six equal runs and takes the one in the middle of each. With 100 bands the
// step is 16 and the entries are 8, 24, 40, 56, 72 and 88; the last index stays below six steps
// and so within the list. With fewer than six bands the step is 0 and the first band is shown each
// time, so the catalogue must hold at least one.
void StartPagesWriter::addSampleEntries(TextFile& page) const
{
    // Bands spread evenly through the alphabet, so that the same seed always shows the same ones.
    const std::size_t step = catalogue_.bands.size() / sampleEntryCount;
    page.add("<P class=\"samples\">");
    for (std::size_t sample = 0; sample < sampleEntryCount; ++sample) {
        const auto& band = catalogue_.bands[sample * step + step / 2];
        // band.page is the place of the band's page in mainPages, which bandLink needs along with
        // the band.
        page.add(std::string(IndexPageWriter::bullet) + " " + bandLink(band, catalogue_.mainPages[band.page])
                 + " &ndash; " + band.style + " from " + escapeHtml(band.town) + ", " + activeYears(band) + "<BR>");
    }
    page.add("</P>");
}

// Starts a new heading whenever the series differs from that of the compilation before, so the
// compilations must be sorted by series; a series that came back later would get a second heading.
TextFile StartPagesWriter::compilationList() const
{
    TextFile page{std::string(compilationListPage)};
    openPage(page, {titleLine("Compilations"), "", ""});
    page.add("<P class=\"crumbs\"><a href=\"" + std::string(welcomePage) + "\">Morvane</a> &rsaquo; Compilations</P>");
    page.add("<H1>Compilations</H1>");
    page.add("<P class=\"summary\">" + thousands(catalogue_.compilations.size()) + " compilations in "
             + thousands(catalogue_.compilationSeries.size())
             + " series. Each page lists its tracks; a linked name leads to the band's entry.</P>");
    // One past the last valid series stands for no series yet. For compilations of series 0, 0 and
    // 1 it is 2: the first opens a group without closing one, the second joins it, and the third
    // closes it and opens the next.
    std::size_t series = catalogue_.compilationSeries.size();
    for (const auto& compilation : catalogue_.compilations) {
        if (compilation.series != series) {
            if (series != catalogue_.compilationSeries.size()) {
                page.add("</P>");
            }
            series = compilation.series;
            page.add("<H2 class=\"pagegroup\">" + escapeHtml(catalogue_.compilationSeries[series]) + "</H2>");
            page.add("<P class=\"volumes\">");
        }
        // The file name is relative to the compilation folder, so the folder has to be put in
        // front for a link from this page.
        page.add(std::string(IndexPageWriter::bullet) + " <a href=\"" + std::string(CompilationPageWriter::folder) + "/"
                 + compilation.fileName + "\">" + escapeHtml(compilation.title) + "</a> <span class=\"years\">"
                 + compilation.format + ", " + std::to_string(compilation.year) + "</span><BR>");
    }
    // The loop closes a group only when the next one begins, so the last is closed here.
    page.add("</P>");
    closePage(page);
    return page;
}

} // namespace morvane
