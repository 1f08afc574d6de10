#include "engine/scopes/bandscope.h"

#include "engine/scopes/bandentry.h"
#include "engine/pages/printer.h"
#include "engine/pages/rowwriter.h"
#include "engine/text/searchtext.h"

#include <optional>

namespace morvane {

void BandMatch::writeRows(RowWriter& rows) const
{
    rows.write(entry);
}

void BandMatch::listFields(FieldSink& fields) const
{
    const std::optional<LinkedBand> linked = entryLinkOf(entry);
    fields.text("band", linked ? std::optional(linked->band) : std::nullopt);
    fields.text("link", linked ? std::optional(linked->link) : std::nullopt);
    fields.text("entry", entry);
}

BandScope::BandScope(const SearchText& text, Printer& printer)
    : printer_(printer),
      searchText_(text.match),
      entryMarker_(kBandEntryMarker),
      space_("&nbsp;"),
      superscript_("sup>"),
      markers_{&entryMarker_, &searchText_, &space_, &superscript_}
{
}

// An entry that does not hold the search text can come to hold it only where cleaning joins what
// stood around a superscript tag, or puts a space where a non-breaking one stood, which the text
// holds only when it holds a space.
std::optional<QuietPage> BandScope::quietPage() const
{
    const bool spaced = searchText_.folded().find(' ') != std::string_view::npos;
    return QuietPage{.text = kSearchText,
                     .everyLine = (NeedleSet{1} << kSuperscript) | (spaced ? NeedleSet{1} << kSpace : 0)};
}

LineVerdict BandScope::examine(const PageLine& line)
{
    if (!line.holds(kEntry)) {
        return std::nullopt;
    }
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
