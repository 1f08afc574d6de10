/*
 * Reports lines of compilation pages that hold the search text, each with the page's link, the
 * current title and the list item found in the line. startPage builds the link, examine updates
 * the title and then passes what matchIn makes of the line to the printer, and the match writes
 * itself as rows or fields. The title and its listed mark carry over from page to page until a new
 * title line or restart.
 */
#include "engine/scopes/compilationscope.h"

#include "engine/pages/printer.h"
#include "engine/pages/rowwriter.h"
#include "engine/text/searchtext.h"

namespace morvane {
namespace {

constexpr std::string_view kTitleMarker = "<Title>";
constexpr std::string_view kTitleEnd = "<";
constexpr std::string_view kLinkItem = "<LI><A HREF=\"../";
constexpr std::string_view kBoldItem = "<LI><B>";

// "<LI>" is dropped from a bold item; the row begins with the bold tag as the page spells it.
constexpr std::size_t kListItemTagLength = 4;

// The folder of the compilation pages, where the file list's names lie.
constexpr std::string_view kPageFolder = "comps/";

struct ItemLink {
    std::string_view link;
    std::string_view text;
};

// A linked item's text, from its link target on, as its link target and what follows the tag.
ItemLink splitLinkedItem(std::string_view itemText)
{
    // For example, x.htm">Foo</A> gives the link x.htm and the text Foo</A>. Without a closing
    // quote the whole item counts as the link.
    const std::size_t quote = itemText.find('"');
    if (quote == std::string_view::npos) {
        return {itemText, {}};
    }
    // The search starts at the quote, so a ">" inside the address is not taken for the tag's end.
    const std::size_t tagEnd = itemText.find('>', quote);
    const std::string_view text = tagEnd == std::string_view::npos ? std::string_view() : itemText.substr(tagEnd + 1);
    return {itemText.substr(0, quote), text};
}

} // namespace

void CompilationMatch::writeRows(RowWriter& rows) const
{
    if (firstUnderTitle && !title.empty()) {
        rows.write("<P><a href=\"", link, "\"><font size=\"+1\">", title, "</font></a><BR>");
    }
    switch (item) {
    case Item::Linked:
        // The page's "../" belongs to the marker, so the link target is relative to the data
        // folder, where the result page lies.
        rows.write("<a href=\"", itemText, "<BR>");
        break;
    case Item::Bold:
        rows.write(itemText, "<BR>");
        break;
    case Item::None:
        break;
    }
}

void CompilationMatch::listFields(FieldSink& fields) const
{
    fields.text("compilation", title);
    fields.text("link", link);
    // Each case names both track fields, so the list of fields is the same for every match.
    switch (item) {
    case Item::Linked: {
        const ItemLink track = splitLinkedItem(itemText);
        fields.text("track_link", track.link);
        fields.text("track_text", track.text);
        break;
    }
    case Item::Bold:
        fields.text("track_link", std::nullopt);
        fields.text("track_text", itemText);
        break;
    case Item::None:
        fields.text("track_link", std::nullopt);
        fields.text("track_text", std::nullopt);
        break;
    }
}

// markers_ and cuts_ point at this object's own needles. The two item needles are not markers:
// matchIn looks for them only in lines that already matched.
CompilationScope::CompilationScope(const SearchText& text, Printer& printer)
    : printer_(printer),
      searchText_(text.match),
      titleMarker_(kTitleMarker),
      titleEnd_(kTitleEnd),
      linkItem_(kLinkItem),
      boldItem_(kBoldItem),
      markers_{&titleMarker_, &searchText_},
      cuts_{MarkerCut{kTitle, 0, &titleEnd_}}
{
}

void CompilationScope::startPage(std::string_view listLine)
{
    pageLink_ = kPageFolder;
    pageLink_ += listLine;
    titleOnPage_ = false;
}

void CompilationScope::restart()
{
    pageLink_.clear();
    title_.clear();
    titleListed_ = false;
    titleOnPage_ = false;
}

void CompilationScope::takeOver(const ScopeRule& ahead)
{
    const auto& other = static_cast<const CompilationScope&>(ahead);
    pageLink_ = other.pageLink_;
    // Title and listed mark move together: a title taken without its mark could be listed twice or
    // not at all.
    if (other.titleOnPage_) {
        title_ = other.title_;
        titleListed_ = other.titleListed_;
    }
}

LineVerdict CompilationScope::examine(const PageLine& line)
{
    // The title is read before the search text is checked, so a match in the title line itself
    // falls under the new title.
    if (line.holds(kTitle)) {
        const std::optional<std::string_view> title = line.cut(kTitleCut);
        if (!title) {
            return LineFault{kTitleEnd};
        }
        title_ = *title;
        titleListed_ = false;
        titleOnPage_ = true;
    }
    if (!line.holds(kSearchText)) {
        return std::nullopt;
    }
    printer_.matchFound(matchIn(line.raw()));
    // Set only after matchIn has read it, or the first match would lose its title row.
    titleListed_ = true;
    return std::nullopt;
}

// The match holds views of pageLink_, title_ and the line, so it must be used before any of them
// changes.
CompilationMatch CompilationScope::matchIn(std::string_view line) const
{
    CompilationMatch match{.link = pageLink_,
                           .title = title_,
                           .firstUnderTitle = !titleListed_,
                           .item = CompilationMatch::Item::None,
                           .itemText = {}};
    // A linked item wins over a bold one, and the last of several counts. For a bold item,
    // <LI><B>Foo</B> starting at 0 is cut from 4, giving <B>Foo</B>.
    if (const std::size_t link = findLast(line, linkItem_); link != kNotFound) {
        match.item = CompilationMatch::Item::Linked;
        match.itemText = line.substr(link + linkItem_.size());
    } else if (const std::size_t bold = findLast(line, boldItem_); bold != kNotFound) {
        match.item = CompilationMatch::Item::Bold;
        match.itemText = line.substr(bold + kListItemTagLength);
    }
    return match;
}

} // namespace morvane
