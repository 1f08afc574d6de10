#include "engine/bandscope.h"

#include "engine/printer.h"
#include "engine/rowwriter.h"
#include "engine/searchtext.h"

#include <optional>

namespace morvane {

// Exact comparisons, as the index pages write these tags. No pass makes the text of a later one, so
// leaving one out changes nothing where the line cannot hold its text.
std::string cleanedBandEntry(std::string_view line, bool mayHoldSpaces, bool mayHoldSuperscripts)
{
    std::string cleaned(line);
    if (mayHoldSpaces) {
        cleaned = replacedAll(cleaned, "&nbsp;", " ");
    }
    if (mayHoldSuperscripts) {
        cleaned = replacedAll(cleaned, "<SUP>", "");
        cleaned = replacedAll(cleaned, "</SUP>", "");
    }
    return cleaned;
}

namespace {

// The link after the entry's last bullet, <a href="LINK">NAME</a> in any letter case, as the index
// pages write it; none where the entry holds no whole link.
std::optional<LinkedBand> linkedBandIn(std::string_view entry)
{
    static const Needle bullet(kBandEntryMarker);
    static const Needle linkStart("<a href=\"");
    static const Needle linkEnd("</a>");
    const std::size_t bulletAt = bullet.findLastIn(entry);
    const std::size_t start = linkStart.findIn(entry, bulletAt == kNotFound ? 0 : bulletAt + bullet.size());
    if (start == kNotFound) {
        return std::nullopt;
    }
    const std::size_t link = start + linkStart.size();
    const std::size_t quote = entry.find('"', link);
    if (quote == kNotFound) {
        return std::nullopt;
    }
    const std::size_t tagEnd = entry.find('>', quote);
    if (tagEnd == kNotFound) {
        return std::nullopt;
    }
    const std::size_t name = tagEnd + 1;
    const std::size_t end = linkEnd.findIn(entry, name);
    if (end == kNotFound) {
        return std::nullopt;
    }
    return LinkedBand{.link = entry.substr(link, quote - link), .band = entry.substr(name, end - name)};
}

} // namespace

void BandMatch::writeRows(RowWriter& rows) const
{
    rows.write(entry);
}

void BandMatch::listFields(FieldSink& fields) const
{
    const std::optional<LinkedBand> linked = linkedBandIn(entry);
    fields.text("band", linked ? std::optional(linked->band) : std::nullopt);
    fields.text("link", linked ? std::optional(linked->link) : std::nullopt);
    fields.text("entry", entry);
}

// The order of markers_ must follow the Marker enum, by which examine asks the line. The
// superscript needle is the shared end of the opening and closing tags.
BandScope::BandScope(const SearchText& text, Printer& printer)
    : printer_(printer),
      searchText_(text.match),
      entryMarker_(kBandEntryMarker),
      space_("&nbsp;"),
      superscript_("sup>"),
      markers_{&entryMarker_, &searchText_, &space_, &superscript_}
{
}

LineVerdict BandScope::examine(const PageLine& line)
{
    if (!line.holds(kEntry)) {
        return std::nullopt;
    }
    // A match can appear only after cleaning, as when a non-breaking space stands where the reader
    // typed a plain one, so the raw line's search marker does not decide here.
    if (line.holds(kSpace) || line.holds(kSuperscript)) {
        const std::string entry = cleanedBandEntry(line.raw(), line.holds(kSpace), line.holds(kSuperscript));
        if (contains(entry, searchText_)) {
            printer_.matchFound(BandMatch{.entry = entry});
        }
    } else if (line.holds(kSearchText)) {
        printer_.matchFound(BandMatch{.entry = line.raw()});
    }
    return std::nullopt;
}

} // namespace morvane
