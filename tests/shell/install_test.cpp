/*
 * Installs the build into a temporary prefix and checks the result from outside, by running the
 * installed programs as child processes and by reading the installed files. The fixture makes a
 * new install for each test, so a result page written by one search cannot show up in another
 * test. The tests build paths from that shared prefix, run a search, then look at its exit code,
 * its output and where the result page landed. Tests that make the prefix read-only end that state
 * before they check the files.
 */
#include "engine/files/resultfolder.h"
#include "engine/version.h"
#include "tests/support/process.h"
#include "tests/support/qtprinting.h"
#include "tests/support/readercache.h"
#include "tests/support/readonlyfolder.h"
#include "tests/support/tempcatalogue.h"

#include <QFile>
#include <QImage>
#include <QString>
#include <QTemporaryDir>
#include <QXmlStreamReader>

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace morvane {
namespace {

namespace fs = std::filesystem;
using testkit::ProcessResult;

// The build installed into a prefix of its own, as `cmake --install build --prefix DIR` does.
class InstallTest : public testing::Test {
protected:
    // A fatal failure here makes gtest skip the test body, so no test runs against a missing or
    // half-made install. QTemporaryDir creates its folder for the owner alone, which is why the
    // permissions are widened before anything is installed.
    void SetUp() override
    {
        ASSERT_TRUE(folder.isValid());
        // Open to every user, as /usr/local is, so a reader other than the owner can use it.
        fs::permissions(prefix(), fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec
                                      | fs::perms::others_read | fs::perms::others_exec);
        // This local variable hides the member function installed() for the rest of SetUp.
        const ProcessResult installed =
            testkit::runExecutable(MORVANE_CMAKE_COMMAND, {"--install", MORVANE_BUILD_DIR, "--prefix", prefix()});
        ASSERT_EQ(installed.exitCode, 0) << installed.out << installed.err;
    }

    std::string prefix() const { return folder.path().toStdString(); }
    std::string installed(const std::string& relative) const { return prefix() + "/" + relative; }
    // The macro and "/" join as adjacent string literals, so MORVANE_INSTALL_BIN_DIR has to be a
    // literal without a slash at its end.
    std::string program(const char* name) const { return installed(MORVANE_INSTALL_BIN_DIR "/") + name; }
    std::string catalogueFolder() const { return installed(MORVANE_INSTALL_SHARE_DIR "/orlentis"); }

    // Removed with its contents when the fixture is destroyed, which comes after the locals of the
    // test body are gone.
    QTemporaryDir folder;
};

TEST_F(InstallTest, programsOnTheSearchPath_findTheCatalogueInstalledWithThem)
{
    for (const char* name : {"morvane", "morvane-search"}) {
        SCOPED_TRACE(name);
        // symlink_status does not follow links, so a symbolic link to a program elsewhere fails
        // here; the program itself must be in the prefix.
        EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(program(name))));
        EXPECT_NE(fs::status(program(name)).permissions() & fs::perms::others_exec, fs::perms::none);
    }
    for (const char* page :
         {"morvane.html", "bandfilelist.txt", "mainfilelist.txt", "compfilelist.txt", "standard.css"}) {
        EXPECT_TRUE(fs::is_regular_file(catalogueFolder() + "/" + page)) << page;
    }
    // Checked before the search below, because that search writes this very file.
    EXPECT_FALSE(fs::exists(catalogueFolder() + "/result.html")) << "no result page of the build comes along";
    EXPECT_FALSE(fs::exists(program("orlentis"))) << "the programs' folder holds programs only";

    // No --data: the catalogue is the one installed with the program.
    const ProcessResult search = testkit::runExecutable(program("morvane-search"), {"band-names", "the"});
    EXPECT_EQ(search.exitCode, 0) << search.err;
    // The count comes first in the output: "12 Matches Found" passes and "0 Matches Found" fails.
    // The space in "0 " ties the test to a count of zero.
    EXPECT_TRUE(search.out.ends_with(" Matches Found\n") && !search.out.starts_with("0 ")) << search.out;
    EXPECT_NE(testkit::readBytes(catalogueFolder() + "/result.html").find("Search Results for \"the\""),
              std::string::npos);

    const ProcessResult version = testkit::runExecutable(program("morvane"), {"--version"}, {"DISPLAY"});
    EXPECT_EQ(version.exitCode, 0) << version.err;
    // The version is spelled out here, while other tests compare with kVersionText, so a new
    // version needs this text changed too.
    EXPECT_EQ(version.out, "morvane 1.0.0\n");
}

TEST_F(InstallTest, installedTreeMovedAsAWhole_searchesItsOwnCatalogue)
{
    QTemporaryDir moved;
    ASSERT_TRUE(moved.isValid());
    // Copying, not renaming, leaves the first install in place. A program that held on to its
    // install path would still find a catalogue there and write into it, which the last check of
    // this test catches.
    fs::copy(prefix(), moved.path().toStdString(), fs::copy_options::recursive);
    const std::string movedProgram = moved.path().toStdString() + "/" MORVANE_INSTALL_BIN_DIR "/morvane-search";
    const std::string movedCatalogue = moved.path().toStdString() + "/" MORVANE_INSTALL_SHARE_DIR "/orlentis";

    const ProcessResult search = testkit::runExecutable(movedProgram, {"band-names", "the"});
    EXPECT_EQ(search.exitCode, 0) << search.err;
    EXPECT_TRUE(fs::exists(movedCatalogue + "/result.html"));
    EXPECT_FALSE(fs::exists(catalogueFolder() + "/result.html")) << "the first install's catalogue is not the one";
}

TEST_F(InstallTest, desktopEntry_putsMorvaneInTheMenuWithItsIcons)
{
    const std::string entry = testkit::readBytes(installed("share/applications/morvane.desktop"));
    // The line breaks around each text make it match a whole line: "\nName=Morvane\n" is not found
    // inside "GenericName=Morvane". The group header has no break in front, since it may open the
    // file.
    for (const char* line : {"[Desktop Entry]\n", "\nType=Application\n", "\nName=Morvane\n", "\nExec=morvane\n",
                             "\nIcon=morvane\n", "\nCategories=Education;Music;\n", "\nTerminal=false\n"}) {
        EXPECT_NE(entry.find(line), std::string::npos) << line;
    }
    for (const int size : {16, 22, 24, 32, 48, 64, 128, 256}) {
        const std::string folderName = std::to_string(size) + "x" + std::to_string(size);
        // An image that is missing or cannot be decoded loads as a null QImage of size 0 by 0, so
        // the size check also proves that the file is there. For 16 the folder is "16x16" and the
        // size must be 16 by 16.
        const QImage icon(QString::fromStdString(installed("share/icons/hicolor/" + folderName + "/apps/morvane.png")));
        EXPECT_EQ(icon.size(), QSize(size, size)) << "the icon in " << folderName << " is of the size its folder names";
    }
    const std::string scalable = testkit::readBytes(installed("share/icons/hicolor/scalable/apps/morvane.svg"));
    EXPECT_NE(scalable.find("<svg xmlns=\"http://www.w3.org/2000/svg\""), std::string::npos);
}

// The screenshots a software centre shows: the file names at the end of their addresses.
struct Screenshot {
    std::string file;
    QSize size;
};

// What readMetainfo gathers; a text stays empty when its element is not found.
struct Metainfo {
    std::string id;
    std::string launchable;
    std::string newestRelease;
    std::vector<Screenshot> screenshots;
};

// Walks the XML once from start to end and picks elements by name at whatever depth they stand. A
// later id or launchable replaces an earlier one, while image elements add up in document order.
// Failures are reported with EXPECT, so the caller still gets whatever was read.
Metainfo readMetainfo(const std::string& path)
{
    QFile file(QString::fromStdString(path));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path;
    QXmlStreamReader xml(&file);
    Metainfo metainfo;
    // A syntax error also makes atEnd() true, so the loop ends on broken XML as well; hasError()
    // after it tells the two endings apart.
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement) {
            continue;
        }
        // Taken before readElementText(), which moves the reader on to the end of the element,
        // where the attributes are no longer at hand.
        const QXmlStreamAttributes attributes = xml.attributes();
        if (xml.name() == u"id") {
            metainfo.id = xml.readElementText().toStdString();
        } else if (xml.name() == u"launchable") {
            metainfo.launchable = xml.readElementText().toStdString();
        } else if (xml.name() == u"release" && metainfo.newestRelease.empty()) {
            // The first release with a version is kept and later ones are passed over, so the
            // metadata must list the newest release first.
            metainfo.newestRelease = attributes.value(QStringLiteral("version")).toString().toStdString();
        } else if (xml.name() == u"image") {
            const QSize size(attributes.value(QStringLiteral("width")).toInt(),
                             attributes.value(QStringLiteral("height")).toInt());
            const QString address = xml.readElementText();
            // section with -1 takes what follows the last slash: an address ending in
            // "/shots/list.png" gives "list.png".
            metainfo.screenshots.push_back({address.section(u'/', -1).toStdString(), size});
        }
    }
    EXPECT_FALSE(xml.hasError()) << xml.errorString().toStdString();
    return metainfo;
}

TEST_F(InstallTest, softwareCentreMetadata_namesTheMenuEntryThisVersionAndTheScreenshotsItCarries)
{
    const Metainfo metainfo = readMetainfo(installed("share/metainfo/" MORVANE_APP_ID ".metainfo.xml"));
    EXPECT_EQ(metainfo.id, MORVANE_APP_ID);
    EXPECT_TRUE(fs::is_regular_file(installed("share/applications/" + metainfo.launchable))) << metainfo.launchable;
    EXPECT_EQ(metainfo.newestRelease, kVersionText);
    // Without this an empty list would let the loop below pass with nothing checked.
    ASSERT_FALSE(metainfo.screenshots.empty());
    for (const Screenshot& screenshot : metainfo.screenshots) {
        SCOPED_TRACE(screenshot.file);
        const std::string picture = installed(MORVANE_INSTALL_SHARE_DIR "/screenshots/") + screenshot.file;
        const QImage image(QString::fromStdString(picture));
        EXPECT_EQ(image.size(), screenshot.size) << "the metadata gives the picture's own size";
    }
}

TEST_F(InstallTest, manualPagesAndTheCopyrightNotice_areInstalledWhereManAndDebianLook)
{
    for (const char* file : {"share/man/man1/morvane.1.gz", "share/man/man1/morvane-search.1.gz",
                             MORVANE_INSTALL_DOC_DIR "/copyright", MORVANE_INSTALL_DOC_DIR "/changelog.gz"}) {
        SCOPED_TRACE(file);
        const std::string bytes = testkit::readBytes(installed(file));
        // A gzip header is ten bytes: the magic number, the method, the flags, the time, ...
        ASSERT_GT(bytes.size(), 10U);
        if (std::string_view(file).ends_with(".gz")) {
            EXPECT_EQ(bytes.substr(0, 2), "\x1f\x8b") << "compressed with gzip";
            // Bytes 4 to 7 of the header hold the time. The expected text is built with a count
            // because a literal of zero bytes would be read as an empty string.
            EXPECT_EQ(bytes.substr(4, 4), std::string(4, '\0')) << "no time stamp, so a rebuild gives the same bytes";
        }
    }
    // Read from the source tree, where the changelog is still uncompressed text.
    EXPECT_TRUE(testkit::readBytes(MORVANE_SOURCE_DIR "/packaging/changelog")
                    .starts_with(std::string("morvane (") + kVersionText + ") "))
        << "the newest changelog entry is this version's";
}

TEST_F(InstallTest, installReadOnlyForTheReader_searchWritesItsPageIntoTheReadersCache_andNothingIntoTheInstall)
{
    // A system-wide install belongs to root: a reader can read all of it but write to none of it.
    const testkit::ReaderCache cache;
    // The optional lets reset() destroy the ReadOnlyFolder at a chosen moment, after both searches
    // and before the checks; std::in_place builds it inside the optional, with no copy or move.
    std::optional<testkit::ReadOnlyFolder> installedReadOnly(std::in_place, prefix());
    const ProcessResult search =
        testkit::runAsReader(program("morvane-search"), {"band-names", "the"}, {cache.setting()});
    const ProcessResult again =
        testkit::runAsReader(program("morvane-search"), {"band-names", "arden"}, {cache.setting()});
    installedReadOnly.reset();

    // The folder's name is worked out from the canonical path, with symbolic links resolved, so a
    // temporary folder reached through a link still gives one name. canonical() throws if the
    // catalogue is not there.
    const std::string page = cache.folder() + "/morvane/results/"
                           + resultFolderName(fs::canonical(catalogueFolder()).string()) + "/result.html";
    EXPECT_EQ(search.exitCode, 0) << search.err;
    EXPECT_TRUE(search.out.ends_with(" Matches Found\n") && !search.out.starts_with("0 ")) << search.out;
    // The whole of the error output is compared. Falling back to the cache is a notice and not a
    // failure: the exit code stays 0 and the matches are still printed.
    EXPECT_EQ(search.err, "The catalogue folder cannot be written to; the result page is " + page + "\n");
    EXPECT_EQ(again.exitCode, 0) << again.err;
    EXPECT_EQ(again.err, search.err) << "the next search writes the same page";
    // The second search's words are in the page, so it replaced the first search's page and did
    // not leave the old one standing.
    EXPECT_NE(testkit::readBytes(page).find("Search Results for \"arden\""), std::string::npos);
    EXPECT_TRUE(testkit::belongsToTheReader(page));
    EXPECT_FALSE(fs::exists(catalogueFolder() + "/result.html"));
}

TEST_F(InstallTest, installReadOnlyAndNoCacheOfTheReaders_searchSaysSoAndNamesTheWayToACopy)
{
    // With the cache closed as well as the install, the search has nowhere to put its page and
    // must end with exit code 4.
    const testkit::ReaderCache closed(testkit::ReaderCache::Access::Closed);
    std::optional<testkit::ReadOnlyFolder> installedReadOnly(std::in_place, prefix());
    const ProcessResult search =
        testkit::runAsReader(program("morvane-search"), {"band-names", "the"}, {closed.setting()});
    installedReadOnly.reset();
    EXPECT_EQ(search.exitCode, 4);
    EXPECT_EQ(search.err, "Cannot write the result page \"result.html\" into the catalogue folder \""
                              + catalogueFolder()
                              + "\": permission denied. Copy the catalogue folder to a folder you can write to and "
                                "start the program with --data DIR, naming the copy.\n");
    EXPECT_FALSE(fs::exists(catalogueFolder() + "/result.html"));

    // The way the words give: a copy of the catalogue, named with --data.
    testkit::TempCatalogue copy;
    // overwrite_existing is needed for files the temporary catalogue already has under the same
    // names; without it the copy throws at the first of them.
    fs::copy(catalogueFolder(), copy.folder(), fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    const ProcessResult fromCopy =
        testkit::runExecutable(program("morvane-search"), {"--data", copy.folder(), "band-names", "the"});
    EXPECT_EQ(fromCopy.exitCode, 0) << fromCopy.err;
    EXPECT_TRUE(copy.exists("result.html"));
}

} // namespace
} // namespace morvane
