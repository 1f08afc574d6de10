/*
 * Renders one compilation of a finished catalogue as an HTML page and only reads the catalogue
 * while doing so. write() adds the lines from top to bottom, while trackLine() and seriesLine()
 * turn stored indices back into links. The pages lie in a subfolder, so links to main pages and to
 * the list begin with "../", but links between compilations are bare file names. The writer keeps
 * a reference, so the catalogue must outlive it.
 */
#include "compilationpagewriter.h"

#include "cataloguemodel.h"
#include "htmltext.h"
#include "pagelayout.h"

namespace morvane {

CompilationPageWriter::CompilationPageWriter(const Catalogue& catalogue)
    : catalogue_(catalogue)
{
}

TextFile CompilationPageWriter::write(std::size_t position) const
{
    const auto& compilation = catalogue_.compilations[position];
    const auto title = escapeHtml(compilation.title);
    TextFile page(std::string(folder) + "/" + compilation.fileName);
    openPage(page, {"<Title>" + title + "</Title>", "../", ""});
    page.add("<P class=\"crumbs\"><a href=\"../welcome.html\">Morvane</a> &rsaquo; <a href=\"../complist.html\">"
             "Compilations</a> &rsaquo; "
             + escapeHtml(catalogue_.compilationSeries[compilation.series]) + "</P>");
    page.add("<H1>" + title + "</H1>");
    page.add("<P class=\"facts\"><B>Label:</B> " + escapeHtml(compilation.label) + " &middot; <B>Year:</B> "
             + std::to_string(compilation.year) + " &middot; <B>Format:</B> " + compilation.format
             + " &middot; <B>Tracks:</B> " + std::to_string(compilation.tracks.size()) + "</P>");
    // The notes go in unescaped because they are already HTML: the planner escapes the names it
    // puts into them, and escaping again would show "&amp;" as text.
    page.add("<P>" + compilation.notes + "</P>");
    page.add("<OL class=\"tracks\">");
    for (const auto& track : compilation.tracks) {
        page.add(trackLine(track));
    }
    page.add("</OL>");
    const auto series = seriesLine(position);
    if (!series.empty()) {
        page.add(series);
    }
    page.add("<P class=\"pager\"><a href=\"../complist.html\"><img src=\"../prev.gif\" width=\"30\" height=\"30\" "
             "border=\"0\" align=\"middle\" alt=\"Back\"></a> <a href=\"../complist.html\">All compilations</a></P>");
    closePage(page);
    return page;
}

std::string CompilationPageWriter::trackLine(const Track& track) const
{
    // The test asks whether an index is present, not whether it is nonzero, so tracks of band 0
    // are linked too.
    if (track.band) {
        const auto& band = catalogue_.bands[*track.band];
        return "<LI><A HREF=\"../" + sectionAddress(band, catalogue_.mainPages[band.page]) + "\">" + bandNameHtml(band)
             + "</A> - " + escapeHtml(track.title);
    }
    return "<LI><B>" + escapeHtml(track.artist) + "</B> - " + escapeHtml(track.title);
}

std::string CompilationPageWriter::seriesLine(std::size_t position) const
{
    // The volumes of a series stand next to each other in the list.
    const auto& all = catalogue_.compilations;
    const auto series = all[position].series;
    // Walks back to the first volume, then forward to the last. With volumes at positions 4 to 6
    // and position 5 asked for, first becomes 4 and the links name 4 and 6.
    std::size_t first = position;
    while (first > 0 && all[first - 1].series == series) {
        --first;
    }
    std::string others;
    for (std::size_t other = first; other < all.size() && all[other].series == series; ++other) {
        const auto& compilation = all[other];
        if (other == position) {
            continue;
        }
        others += (others.empty() ? "" : " &middot; ") + std::string("<a href=\"") + compilation.fileName + "\">"
                + escapeHtml(compilation.title) + "</a>";
    }
    // A series of one volume has no others, and the empty result tells write() to leave the
    // paragraph out.
    return others.empty() ? std::string() : "<P class=\"series\">Also in this series: " + others + "</P>";
}

} // namespace morvane
