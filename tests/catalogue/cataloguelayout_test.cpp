// The data folder as a whole: the file lists and the pages they name, line ends and code page, the
// pictures, the start page, and writing a folder again.

#include "tests/catalogue/generatedcatalogue.h"
#include "tests/support/process.h"

#include <gtest/gtest.h>

#include <array>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace morvane {
namespace {

using testkit::defaultCatalogue;
using testkit::GeneratedCatalogue;
using testkit::runProgram;

// Checks generated data folders as a whole, byte by byte where the format matters. The file lists
// are tested on catalogues of three scales, while the text, picture, start page and style sheet
// tests read defaultCatalogue(). Small parsers in between take picture sizes straight from the
// file bytes, so no image library is needed. The last test writes into its folder and therefore
// generates a catalogue of its own.
struct ListCase {
    const char* list;
    const char* pageFolder;
    std::size_t pagesAtScaleOne;
};

// The lines of compfilelist.txt leave out the folder, so "comps/" is put before them to find the
// page; the other two lists name pages at the top. Page counts are multiplied by the scale: at
// scale 2 the lists must hold 52, 658 and 750 lines.
constexpr std::array<ListCase, 3> listCases{{
    {"bandfilelist.txt", "", 26},
    {"mainfilelist.txt", "", 329},
    {"compfilelist.txt", "comps/", 375},
}};

bool isText(const std::string& path)
{
    return path.ends_with(".html") || path.ends_with(".txt") || path.ends_with(".css");
}

class CatalogueListsAtScale : public testing::TestWithParam<int> {};

TEST_P(CatalogueListsAtScale, everyListLineNamesAnExistingPage_countsGrowWithTheScale)
{
    const int scale = GetParam();
    const GeneratedCatalogue catalogue({"--scale", std::to_string(scale)});
    for (const auto& listCase : listCases) {
        SCOPED_TRACE(listCase.list);
        const auto lines = catalogue.lines(listCase.list);
        EXPECT_EQ(lines.size(), listCase.pagesAtScaleOne * static_cast<std::size_t>(scale));
        // A set drops repeated lines, so the two sizes agree only when all lines differ.
        EXPECT_EQ(std::set<std::string>(lines.begin(), lines.end()).size(), lines.size()) << "a page is listed twice";
        for (const auto& line : lines) {
            ASSERT_FALSE(line.empty()) << "an empty list line names the page folder itself";
            EXPECT_TRUE(catalogue.exists(listCase.pageFolder + line)) << line;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Scales, CatalogueListsAtScale, testing::Values(1, 2, 3));

TEST(CatalogueText, everyLineOfEveryTextFileEndsWithCrLf)
{
    std::size_t textFiles = 0;
    for (const auto& [path, bytes] : defaultCatalogue().everyFile()) {
        if (!isText(path)) {
            continue;
        }
        SCOPED_TRACE(path);
        ++textFiles;
        std::size_t loneLineFeeds = 0;
        std::size_t loneCarriageReturns = 0;
        for (std::size_t i = 0; i < bytes.size(); ++i) {
            // Each comparison adds 0 or 1. A line feed at the very start has no byte before it and
            // counts as lone: "a\n" adds one, "a\r\n" adds none.
            loneLineFeeds += bytes[i] == '\n' && (i == 0 || bytes[i - 1] != '\r');
            // A carriage return as the last byte counts as lone too; testing the size first keeps
            // the read of the next byte in range.
            loneCarriageReturns += bytes[i] == '\r' && (i + 1 == bytes.size() || bytes[i + 1] != '\n');
        }
        EXPECT_EQ(loneLineFeeds, 0u);
        EXPECT_EQ(loneCarriageReturns, 0u);
        EXPECT_TRUE(bytes.ends_with("\r\n")) << "the last line has no line end";
    }
    // Lists, pages, start pages and the style sheet.
    EXPECT_GE(textFiles, 3u + 26u + 329u + 375u + 4u + 1u);
}

TEST(CatalogueText, accentedNamesAreSingleWindows1252Bytes)
{
    std::string indexText;
    for (const auto& page : defaultCatalogue().indexPages()) {
        indexText += defaultCatalogue().bytes(page);
    }
    // These are é, ö and ñ in Windows-1252; each must occur somewhere on the index pages taken
    // together, not on each page.
    for (const char accented : {'\xE9', '\xF6', '\xF1'}) {
        EXPECT_NE(indexText.find(accented), std::string::npos)
            << "no byte " << int(static_cast<unsigned char>(accented));
    }
    for (const auto& [path, bytes] : defaultCatalogue().everyFile()) {
        if (!isText(path)) {
            continue;
        }
        SCOPED_TRACE(path);
        std::size_t utf8Pairs = 0;
        std::size_t unassignedBytes = 0;
        for (std::size_t i = 0; i < bytes.size(); ++i) {
            const auto byte = static_cast<unsigned char>(bytes[i]);
            // After the last byte, next is 0, which keeps the read in range and can never pass for
            // the second half of a pair.
            const auto next = i + 1 < bytes.size() ? static_cast<unsigned char>(bytes[i + 1]) : 0u;
            // UTF-8 writes é as C3 A9, where Windows-1252 has the single byte E9. The lead byte C3
            // covers the letters from À to ÿ. C3 alone is a valid Windows-1252 letter, so only the
            // pair is counted.
            utf8Pairs += byte == 0xC3 && next >= 0x80 && next <= 0xBF;
            unassignedBytes += byte == 0x81 || byte == 0x8D || byte == 0x8F || byte == 0x90 || byte == 0x9D;
        }
        EXPECT_EQ(utf8Pairs, 0u) << "UTF-8 written where Windows-1252 belongs";
        EXPECT_EQ(unassignedBytes, 0u);
    }
}

struct PictureCase {
    const char* file;
    int width;
    int height;
};

// The caller must make sure that at + 1 is inside the bytes. The casts matter where char is
// signed: a width of 149 is stored as 00 95, and 95 would otherwise turn negative and spoil the
// result.
int bigEndian16(const std::string& bytes, std::size_t at)
{
    return static_cast<unsigned char>(bytes[at]) << 8 | static_cast<unsigned char>(bytes[at + 1]);
}

int littleEndian16(const std::string& bytes, std::size_t at)
{
    return static_cast<unsigned char>(bytes[at]) | static_cast<unsigned char>(bytes[at + 1]) << 8;
}

// Gives width and height, in that order, or nothing when the bytes are neither GIF nor a JPEG with
// a frame header that the walk can reach. A GIF keeps its size at a fixed place, low byte first;
// in a JPEG the segments have to be walked.
std::optional<std::pair<int, int>> pictureSize(const std::string& bytes)
{
    if (bytes.starts_with("GIF89a") || bytes.starts_with("GIF87a")) {
        return std::pair{littleEndian16(bytes, 6), littleEndian16(bytes, 8)};
    }
    if (!bytes.starts_with("\xFF\xD8")) {
        return std::nullopt;
    }
    std::size_t at = 2;
    // Each segment must begin with FF, otherwise the walk ends without a size. The bound keeps the
    // furthest read, at + 8, inside the bytes.
    while (at + 9 < bytes.size() && static_cast<unsigned char>(bytes[at]) == 0xFF) {
        const auto marker = static_cast<unsigned char>(bytes[at + 1]);
        // Markers C0 to C3 open a frame header, which stores the height before the width; the pair
        // is therefore filled from at + 7 first and at + 5 second.
        if (marker >= 0xC0 && marker <= 0xC3) {
            return std::pair{bigEndian16(bytes, at + 7), bigEndian16(bytes, at + 5)};
        }
        // The stored length counts its own two bytes but not the two of the marker, hence the
        // extra 2: a segment at 2 with length 16 is followed by one at 20.
        at += 2 + static_cast<std::size_t>(bigEndian16(bytes, at + 2));
    }
    return std::nullopt;
}

TEST(CataloguePictures, picturesHaveTheSizesThePagesGiveThem)
{
    constexpr std::array<PictureCase, 3> pictures{
        {{"morvane.jpg", 149, 180}, {"blob.gif", 10, 10}, {"prev.gif", 30, 30}}};
    for (const auto& picture : pictures) {
        SCOPED_TRACE(picture.file);
        const auto size = pictureSize(defaultCatalogue().bytes(picture.file));
        ASSERT_TRUE(size.has_value()) << "not a picture the pages can show";
        EXPECT_EQ(*size, std::pair(picture.width, picture.height));
    }
}

TEST(CatalogueStartPage, framesetShowsTheNavigationBesideTheFrameMainFrame)
{
    const auto& catalogue = defaultCatalogue();
    std::vector<std::string> frameSources;
    bool mainFrameFound = false;
    for (const auto& line : catalogue.lines("morvane.html")) {
        if (!line.starts_with("<FRAME ")) {
            continue;
        }
        // The 5 is the length of SRC=" and leads to the first character of the file name, which
        // then runs up to the next quote.
        const auto start = line.find("SRC=\"") + 5;
        frameSources.push_back(line.substr(start, line.find('"', start) - start));
        mainFrameFound = mainFrameFound || line.find("NAME=\"mainFrame\"") != std::string::npos;
    }
    EXPECT_TRUE(mainFrameFound);
    ASSERT_EQ(frameSources.size(), 2u);
    for (const auto& source : frameSources) {
        EXPECT_TRUE(catalogue.exists(source)) << source;
    }
}

TEST(CatalogueStartPage, navigationOpensEveryLetterAndTheCompilationsInMainFrame)
{
    const auto& catalogue = defaultCatalogue();
    const auto navigation = catalogue.bytes("nav.html");
    const auto indexPages = catalogue.indexPages();
    ASSERT_EQ(indexPages.size(), 26u);
    // Relies on indexPages() being in letter order: entry 0 must be the page behind A and entry 25
    // the one behind Z.
    for (std::size_t letter = 0; letter < 26; ++letter) {
        const std::string name(1, static_cast<char>('A' + letter));
        const auto link = "<a href=\"" + indexPages[letter] + "\" target=\"mainFrame\">" + name + "</a>";
        EXPECT_NE(navigation.find(link), std::string::npos) << link;
    }
    EXPECT_NE(navigation.find("<a href=\"complist.html\" target=\"mainFrame\">"), std::string::npos);
}

TEST(CataloguePages, everyPageUsesTheStyleSheet)
{
    std::size_t pages = 0;
    for (const auto& [path, bytes] : defaultCatalogue().everyFile()) {
        // The frameset page only names its frames and is left out; pages in comps/ lie one folder
        // down and must reach the sheet through "../".
        if (!path.ends_with(".html") || path == "morvane.html") {
            continue;
        }
        ++pages;
        const std::string sheet = path.starts_with("comps/") ? "HREF=\"../standard.css\"" : "HREF=\"standard.css\"";
        EXPECT_NE(bytes.find(sheet), std::string::npos) << path;
    }
    EXPECT_GE(pages, 26u + 329u + 375u);
    EXPECT_TRUE(defaultCatalogue().exists("standard.css"));
}

TEST(CatalogueRegeneration, writingTheFolderAgainKeepsTheResultPageOfASearch)
{
    const GeneratedCatalogue catalogue;
    const std::string searchResult = "<HTML>left by a search</HTML>\r\n";
    catalogue.dataFolder().write("result.html", searchResult);
    // Read before the second run, so the comparison shows that a generated page comes out the same
    // while the foreign result.html is left alone.
    const auto before = catalogue.bytes("a01.html");

    const auto again = runProgram("make-catalogue", {catalogue.dataFolder().folder()});

    EXPECT_EQ(again.exitCode, 0) << again.out << again.err;
    EXPECT_EQ(catalogue.bytes("result.html"), searchResult);
    EXPECT_EQ(catalogue.bytes("a01.html"), before);
}

} // namespace
} // namespace morvane
