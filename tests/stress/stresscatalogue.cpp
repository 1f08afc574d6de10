/*
 * Keeps two catalogue folders in the same state while a test moves from one kind of damage to
 * another. The constructor works out the harmed bytes of each table entry once, drawing from the
 * caller's generator; apply() later only puts back the file harmed last and writes the prepared
 * bytes, or removes the file, in both folders. At most one damage is in place at a time, and each
 * harms a single file, so putting back that one file is enough.
 */
#include "tests/stress/stresscatalogue.h"

#include <array>
#include <string_view>

namespace morvane::testkit {
namespace {

enum class Harm { None, ReplaceListLine, RemoveFile, Garble, Empty, LinesEndInCrAlone };

struct Damage {
    const char* name;
    Harm harm;
    const char* file;        // the list or page harmed
    std::size_t line;        // the list line replaced
    const char* replacement; // what the list line then reads
};

// An entry's position is the damage number that apply() and damageName() take. The first entry
// must stay Harm::None, because damage_ starts at 0 and its empty file name tells restore() that
// there is nothing to put back. The order also decides which random draws each garbled file gets.
constexpr std::array kDamages{
    Damage{"the catalogue as bundled", Harm::None, "", 0, ""},
    Damage{"a band list line names a missing page", Harm::ReplaceListLine, "bandfilelist.txt", 2, "missing.html"},
    Damage{"a main list line names the result page", Harm::ReplaceListLine, "mainfilelist.txt", 5, "result.html"},
    Damage{"the compilation list has a blank line", Harm::ReplaceListLine, "compfilelist.txt", 3, ""},
    Damage{"the main list is missing", Harm::RemoveFile, "mainfilelist.txt", 0, ""},
    Damage{"a band list line names a folder", Harm::ReplaceListLine, "bandfilelist.txt", 1, "comps"},
    Damage{"a compilation line reaches the result page from its own folder", Harm::ReplaceListLine, "compfilelist.txt",
           4, "../result.html"},
    Damage{"a main list line holds a lone LF", Harm::ReplaceListLine, "mainfilelist.txt", 2, "b01.html\nb02.html"},
    Damage{"a band list line names the list itself", Harm::ReplaceListLine, "bandfilelist.txt", 4, "bandfilelist.txt"},
    Damage{"a main list line names the logo picture", Harm::ReplaceListLine, "mainfilelist.txt", 7, "morvane.jpg"},
    Damage{"a main list line ends in a space", Harm::ReplaceListLine, "mainfilelist.txt", 1, "a02.html "},
    Damage{"a main page is garbled", Harm::Garble, "b03.html", 0, ""},
    Damage{"a band index page is garbled", Harm::Garble, "index_c.html", 0, ""},
    Damage{"a compilation page is garbled", Harm::Garble, "comps/comp007.html", 0, ""},
    Damage{"the compilation list is garbled", Harm::Garble, "compfilelist.txt", 0, ""},
    Damage{"a main page is empty", Harm::Empty, "a04.html", 0, ""},
    Damage{"the band list ends its lines in CR alone", Harm::LinesEndInCrAlone, "bandfilelist.txt", 0, ""},
};

// Only CR LF separates lines, so a lone LF stays inside its line. "a\r\nb\r\n" gives "a" and "b",
// with no empty line after the last separator.
std::vector<std::string> linesOf(const std::string& list)
{
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < list.size()) {
        const std::size_t end = list.find("\r\n", start);
        // With no separator left, end is npos and the length is far too large; substr cuts it to
        // what remains.
        lines.push_back(list.substr(start, end - start));
        start = end == std::string::npos ? list.size() : end + 2;
    }
    return lines;
}

std::string listWith(const std::string& list, std::size_t line, std::string_view replacement)
{
    std::vector<std::string> lines = linesOf(list);
    // Lines count from 0, and at() throws when the list is too short, so a damage that no longer
    // fits the bundled list cannot pass unnoticed.
    lines.at(line) = replacement;
    std::string joined;
    for (const std::string& entry : lines) {
        joined += entry + "\r\n";
    }
    return joined;
}

// Bytes and fragments of markup that the scopes' rules look for, cut and thrown in at random.
constexpr std::array<std::string_view, 16> kSplinters{
    "\r",         "\n",   "\r\n", "<TD",      "</TD>",
    "<a name=\"", "\">",  "<h3",  "</b>",     "<LI>",
    "<B>",        "</A>", "<TR>", "&middot;", std::string_view("\0", 1),
    "\xFF\xFE",
};

std::string garbled(std::string page, std::mt19937& random)
{
    // An empty page ends the loop early, since page.size() - 1 would wrap around below.
    for (int cut = 0; cut < 200 && !page.empty(); ++cut) {
        const std::size_t at = std::uniform_int_distribution<std::size_t>(0, page.size() - 1)(random);
        // 0 erases up to 40 bytes, fewer near the end, and 1 overwrites one byte; 2 and 3 both
        // insert a splinter, so about half the cuts are insertions.
        switch (std::uniform_int_distribution<int>(0, 3)(random)) {
        case 0:
            page.erase(at, std::uniform_int_distribution<std::size_t>(1, 40)(random));
            break;
        case 1:
            page[at] = static_cast<char>(std::uniform_int_distribution<int>(0, 255)(random));
            break;
        default: {
            page.insert(at, kSplinters[std::uniform_int_distribution<std::size_t>(0, kSplinters.size() - 1)(random)]);
            break;
        }
        }
    }
    return page;
}

std::string linesEndingInCrAlone(std::string list)
{
    // Drops the LF and searches on after the CR it keeps: "a\r\nb\r\n" becomes "a\rb\r".
    for (std::size_t at = list.find("\r\n"); at != std::string::npos; at = list.find("\r\n", at + 1)) {
        list.erase(at + 1, 1);
    }
    return list;
}

std::string damaged(const Damage& damage, const std::string& original, std::mt19937& random)
{
    switch (damage.harm) {
    case Harm::ReplaceListLine:
        return listWith(original, damage.line, damage.replacement);
    case Harm::Garble:
        return garbled(original, random);
    case Harm::LinesEndInCrAlone:
        return linesEndingInCrAlone(original);
    // These end in the empty string: for Empty it is the file's new content, while apply() never
    // writes it for None or RemoveFile.
    case Harm::None:
    case Harm::RemoveFile:
    case Harm::Empty:
        break;
    }
    return {};
}

} // namespace

StressCatalogue::StressCatalogue(std::mt19937& random)
{
    // A search in the bundled folder may have left its result page; start from the folder as built.
    program_.files().remove("result.html");
    reference_.files().remove("result.html");
    for (const Damage& damage : kDamages) {
        // None has no file to read. The others read the program's copy, which is still unharmed
        // here because nothing has been applied yet. Garbling once, rather than at each apply(),
        // gives a damage the same bytes whenever it comes back.
        damaged_.push_back(damage.harm == Harm::None ? std::string()
                                                     : damaged(damage, program_.files().read(damage.file), random));
    }
}

int StressCatalogue::damageCount()
{
    return static_cast<int>(kDamages.size());
}

const char* StressCatalogue::damageName(int damage)
{
    return kDamages.at(static_cast<std::size_t>(damage)).name;
}

void StressCatalogue::apply(int damage)
{
    // Going from damage 4 to 15 first writes mainfilelist.txt back, then leaves a04.html with no
    // bytes. This must come before damage_ changes, as it needs the old number.
    restore(kDamages.at(static_cast<std::size_t>(damage_)).file);
    damage_ = damage;
    const Damage& harm = kDamages.at(static_cast<std::size_t>(damage));
    if (harm.harm == Harm::None) {
        return;
    }
    if (harm.harm == Harm::RemoveFile) {
        program_.files().remove(harm.file);
        reference_.files().remove(harm.file);
        return;
    }
    write(harm.file, damaged_.at(static_cast<std::size_t>(damage)));
}

void StressCatalogue::restore(const std::string& name) const
{
    if (!name.empty()) {
        // Read from the bundled folder, because both copies hold the harmed file or none at all.
        write(name, readBytes(BundledCatalogue::original() + "/" + name));
    }
}

void StressCatalogue::write(const std::string& name, const std::string& bytes) const
{
    program_.files().write(name, bytes);
    reference_.files().write(name, bytes);
}

} // namespace morvane::testkit
