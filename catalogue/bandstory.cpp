/*
 * Builds a band's paragraphs by picking sentence templates at random and filling their {key} slots
 * with facts from the catalogue. tell runs the steps in order: origins, perhaps touring, records,
 * ending and perhaps legacy, each returning plain sentences that tell wraps in <P>. The steps
 * share one random generator, so adding, dropping or reordering a draw changes the text that
 * follows for the same seed. The ending can also change another band's line-up, so bands told
 * later may already include a member who joined them in an earlier story.
 */
#include "bandstory.h"

#include "htmltext.h"
#include "random.h"
#include "wordtables.h"

#include <algorithm>
#include <array>

namespace morvane {
namespace {

// The keys in braces must match those in the field list of origins; fill drops a key it can't find
// and leaves a gap in the sentence.
constexpr std::array originTemplates = std::to_array<std::string_view>({
    "{band} came together in {town}, {region}, in {year}, when {m0} ({i0}) and {m1} ({i1}) left a local "
    "{style} group to start one of their own.",
    "Formed in {town} in {year}, {band} first played {style} at {club} before {m0} brought in {m1} on {i1}.",
    "The group grew out of the {old}, a school band from {town} led by {m0}; the name {band} was taken in "
    "{year}, when {m1} joined on {i1}.",
    "Hailing from {town} in {region}, {band} were formed by {m0} ({i0}) in {year} and spent their first "
    "year on the youth-club and dance-hall circuit.",
    "{m0} and {m1} had played together in {town} since their schooldays; in {year} they formed {band}, a "
    "{style} outfit that soon became the best-known group in {region}.",
});

constexpr std::array touringTemplates = std::to_array<std::string_view>({
    "A residency at {club} in {city} during {year} earned them a loyal following, and they toured {region} "
    "in support of {link}.",
    "Through {year} they toured relentlessly, playing more than {count} dates across {region} and twice "
    "crossing to the continent.",
    "They shared bills with {link} and {link2}, and a spot on a regional television show in {year} brought "
    "a flood of bookings.",
    "In {year} they won a beat contest at {club} in {city}; the prize, a week of dates with {link}, took "
    "them all over {region}.",
});

// {outcome} takes a whole phrase from singleOutcomes, which has a {town} slot of its own and is
// therefore filled first.
constexpr std::string_view firstSingleTemplate =
    "Their first single, <I>{title}</I>, came out on {label} in {year} {outcome}.";
constexpr std::array singleOutcomes = std::to_array<std::string_view>({
    "and sold well around {town}",
    "but radio ignored it",
    "and reached the lower end of the regional charts",
    "in a picture sleeve that is now very rare",
});
constexpr std::string_view albumTemplate =
    "The album <I>{title}</I> ({label}, {year}) is now counted among the finest records of its kind, "
    "though it sold poorly at the time.";
constexpr std::string_view writerTemplate =
    "{m0} wrote most of their material, including <I>{song}</I>, which later turned up on several "
    "compilations.";

struct EndingTemplate {
    std::string_view pattern;
    // True where the pattern says that {m0} joined or played with {link}; ending then adds that
    // member to the linked band. A new pattern must set this to agree with its wording.
    bool memberJoinsLink;
};

// {m0} is the member who may move to {link}, and {m1} is a different member of the same band, so a
// pattern that sends someone to {link} must use {m0}.
constexpr std::array endingTemplates = std::to_array<EndingTemplate>({
    {"{band} split in {split} after {reason}. {m0} went on to join {link}, while {m1} left music for {job}.", true},
    {"The line-up changed several times before the group broke up in {split}; {m0} later played with {link}.", true},
    {"By {split} the group had run its course: {reason}. {m0} became a session player, and {m1} went into "
     "{job}.",
     false},
    {"After {reason} in {split}, {m0} joined {link} and the others drifted apart.", true},
});

constexpr std::array legacyTemplates = std::to_array<std::string_view>({
    "Original copies of their records now change hands for large sums, and {label} reissued their work in "
    "{year}.",
    "Interest revived in the {decade}, when {label} gathered their recordings on <I>{title}</I> ({year}).",
});

bool isOneOf(const std::string& format, std::span<const std::string_view> formats)
{
    return std::find(formats.begin(), formats.end(), format) != formats.end();
}

// Returns the first match in the order of band.records, without comparing years, or null if no
// record has one of the formats. The pointer refers into the band's own vector, so it holds only
// while that vector is unchanged.
const Record* firstRecordOf(const Band& band, std::span<const std::string_view> formats)
{
    for (const auto& record : band.records) {
        if (isOneOf(record.format, formats)) {
            return &record;
        }
    }
    return nullptr;
}

// These three lists are compared exactly, case included, with Record::format. A format missing
// from all of them, such as a 12-inch single, gets no sentence of its own.
constexpr std::array singleFormats = std::to_array<std::string_view>({"45", "Special Juke Box Disc"});
constexpr std::array albumFormats = std::to_array<std::string_view>({"ALBUM", "10\" LP"});
constexpr std::array laterFormats = std::to_array<std::string_view>({"Reissue", "RETROSPECTIVE LP", "CD"});

// Changes only A to Z, so the bytes of accented UTF-8 letters pass through untouched.
std::string lowerCase(std::string text)
{
    for (char& c : text) {
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
    }
    return text;
}

std::string paragraph(std::string text)
{
    return "<P>" + text + "</P>";
}

// Sentences of a paragraph, one space between them.
void appendSentence(std::string& text, const std::string& sentence)
{
    if (!text.empty()) {
        text += ' ';
    }
    text += sentence;
}

} // namespace

BandStory::BandStory(Random& random, Catalogue& catalogue)
    : random_(random),
      catalogue_(catalogue)
{
}

void BandStory::tell(std::size_t bandIndex)
{
    // This reference stays valid through the whole story because ending may add members to another
    // band but adds no band to the catalogue.
    auto& paragraphs = catalogue_.bands[bandIndex].paragraphs;
    paragraphs.push_back(paragraph(origins(catalogue_.bands[bandIndex])));
    if (random_.chance(80)) {
        paragraphs.push_back(paragraph(touring(bandIndex)));
    }
    paragraphs.push_back(paragraph(records(catalogue_.bands[bandIndex])));
    paragraphs.push_back(paragraph(ending(bandIndex)));
    const auto& band = catalogue_.bands[bandIndex];
    // The record is looked for first: legacy relies on finding one, and without one no random
    // number is drawn.
    if (firstRecordOf(band, laterFormats) != nullptr && random_.chance(60)) {
        paragraphs.push_back(paragraph(legacy(band)));
    }
}

// Copies the pattern piece by piece, replacing {key} with the value of the first field of that
// name. Values go in unescaped, so callers must pass text that is ready for HTML. They are not
// scanned again, so a brace inside a value stays as it is. Every opening brace in a pattern needs
// a closing one, since the next position is worked out from it.
std::string BandStory::fill(std::string_view pattern, std::span<const Field> fields)
{
    std::string text;
    std::size_t position = 0;
    while (position < pattern.size()) {
        const auto open = pattern.find('{', position);
        if (open == std::string_view::npos) {
            text += pattern.substr(position);
            break;
        }
        const auto close = pattern.find('}', open);
        text += pattern.substr(position, open - position);
        // For "{m0} and" the braces are at 0 and 3, so the key is the two characters from 1, "m0",
        // and copying goes on at 4.
        const auto key = pattern.substr(open + 1, close - open - 1);
        const auto field = std::find_if(fields.begin(), fields.end(),
                                        [key](const Field& candidate) { return candidate.first == key; });
        if (field != fields.end()) {
            text += field->second;
        }
        position = close + 1;
    }
    return text;
}

std::string BandStory::origins(const Band& band)
{
    // The old group's name is drawn even if the chosen template has no {old}. The other fields are
    // likewise prepared before the template is picked, so the number of draws here does not depend
    // on the choice.
    const auto oldLead = random_.pick(words::leadWords());
    const auto oldNoun = random_.pick(words::pluralNouns());
    const std::array<Field, 11> fields{{
        {"band", bandNameHtml(band)},
        {"town", escapeHtml(band.town)},
        {"region", escapeHtml(band.region)},
        {"year", std::to_string(band.formed)},
        {"m0", memberName(band, 0)},
        {"i0", instrumentOf(band, 0)},
        {"m1", memberName(band, 1)},
        {"i1", instrumentOf(band, 1)},
        {"club", std::string(random_.pick(words::clubs()))},
        {"style", band.style},
        {"old", std::string(oldLead) + " " + std::string(oldNoun)},
    }};
    return fill(random_.pick(originTemplates), fields);
}

std::string BandStory::touring(std::size_t bandIndex)
{
    const auto& band = catalogue_.bands[bandIndex];
    // The fields are evaluated from top to bottom, as the language requires for a braced list, so
    // their order is also the order of the random draws. A draw of 12 for the count reads "more
    // than 120 dates".
    const std::array<Field, 7> fields{{
        {"club", std::string(random_.pick(words::clubs()))},
        {"city", escapeHtml(random_.pick(words::towns()))},
        {"year", std::to_string(random_.between(band.formed, band.split))},
        {"region", escapeHtml(random_.pick(words::regions()))},
        {"count", std::to_string(random_.between(8, 30) * 10)},
        {"link", linkTo(otherBand(bandIndex))},
        {"link2", linkTo(otherBand(bandIndex))},
    }};
    return fill(random_.pick(touringTemplates), fields);
}

std::string BandStory::records(const Band& band)
{
    std::string text;
    if (const auto* single = firstRecordOf(band, singleFormats)) {
        const std::array<Field, 1> outcomeFields{{{"town", escapeHtml(band.town)}}};
        // A single's title may hold both sides: "One / Two" is cut to "One". Without " / " find
        // returns npos and substr keeps the whole title.
        const std::array<Field, 4> fields{{
            {"title", escapeHtml(single->title.substr(0, single->title.find(" / ")))},
            {"label", escapeHtml(single->labelName)},
            {"year", std::to_string(single->year)},
            {"outcome", fill(random_.pick(singleOutcomes), outcomeFields)},
        }};
        text += fill(firstSingleTemplate, fields);
    }
    if (const auto* album = firstRecordOf(band, albumFormats)) {
        const std::array<Field, 3> fields{{
            {"title", escapeHtml(album->title)},
            {"label", escapeHtml(album->labelName)},
            {"year", std::to_string(album->year)},
        }};
        appendSentence(text, fill(albumTemplate, fields));
    }
    // With neither a single nor an album the writer sentence is added for certain, so the
    // paragraph is never empty; otherwise it is left to chance.
    if (text.empty() || random_.chance(30)) {
        // A band without songs falls back on the title of its first record, so it must have at
        // least one record.
        const auto song = band.songs.empty() ? band.records.front().title : random_.pick(band.songs);
        const std::array<Field, 2> fields{
            {{"m0", memberName(band, random_.below(band.members.size()))}, {"song", escapeHtml(song)}}};
        appendSentence(text, fill(writerTemplate, fields));
    }
    return text;
}

std::string BandStory::ending(std::size_t bandIndex)
{
    const auto& band = catalogue_.bands[bandIndex];
    const auto& chosen = random_.pick(endingTemplates);
    const std::size_t leaver = random_.below(band.members.size());
    // The next member, wrapping round at the end: in a line-up of four, leaver 3 gives other 0.
    // The two differ as long as the band has at least two members.
    const std::size_t other = (leaver + 1) % band.members.size();
    // Kept in a variable because the link in the text and the line-up change below must concern
    // the same band.
    const std::size_t target = otherBand(bandIndex);
    const std::array<Field, 7> fields{{
        {"band", bandNameHtml(band)},
        {"split", std::to_string(band.split)},
        {"reason", std::string(random_.pick(words::splitReasons()))},
        {"m0", memberName(band, leaver)},
        {"m1", memberName(band, other)},
        {"link", linkTo(target)},
        {"job", std::string(random_.pick(words::laterCareers()))},
    }};
    auto text = fill(chosen.pattern, fields);
    if (chosen.memberJoinsLink) {
        // The target is never this band, so adding to its members does not disturb the member
        // passed by reference from this one.
        addToLineUp(target, band.members[leaver]);
    }
    return text;
}

// Call only for a band with a record in laterFormats, because the result of the search is used
// without a null check.
std::string BandStory::legacy(const Band& band)
{
    const auto* later = firstRecordOf(band, laterFormats);
    const std::array<Field, 4> fields{{
        {"label", escapeHtml(later->labelName)},
        {"year", std::to_string(later->year)},
        {"decade", std::to_string(later->year / 10 * 10) + "s"},
        {"title", escapeHtml(later->title)},
    }};
    return fill(random_.pick(legacyTemplates), fields);
}

// Picks a band other than the given one by stepping 1 to count - 1 places round the list. With
// five bands and index 3 the draws 0 to 3 give 4, 0, 1 and 2. It needs at least two bands.
std::size_t BandStory::otherBand(std::size_t bandIndex)
{
    const std::size_t count = catalogue_.bands.size();
    return (bandIndex + 1 + random_.below(count - 1)) % count;
}

// The link needs the band's main page, so Band::page must be set before any story is told.
std::string BandStory::linkTo(std::size_t bandIndex) const
{
    const auto& band = catalogue_.bands[bandIndex];
    return bandLink(band, catalogue_.mainPages[band.page]);
}

// A member whose name is already there is not added twice, and a line-up of eight or more is left
// as it is. Newcomers go to the end, so members 0 and 1, whom origins presents as the founders,
// keep their places.
void BandStory::addToLineUp(std::size_t bandIndex, const Member& member)
{
    auto& members = catalogue_.bands[bandIndex].members;
    const bool known = std::any_of(members.begin(), members.end(),
                                   [&member](const Member& existing) { return existing.name == member.name; });
    if (!known && members.size() < 8) {
        members.push_back(member);
    }
}

// The modulo keeps a fixed position within a short line-up: position 1 in a band of one gives
// member 0 again. The line-up must not be empty.
std::string BandStory::memberName(const Band& band, std::size_t which) const
{
    return escapeHtml(band.members[which % band.members.size()].name);
}

std::string BandStory::instrumentOf(const Band& band, std::size_t which) const
{
    return lowerCase(escapeHtml(band.members[which % band.members.size()].instrument));
}

} // namespace morvane
