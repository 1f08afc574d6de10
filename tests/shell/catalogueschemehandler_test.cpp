/*
 * Asks a CatalogueSchemeHandler for URLs over a temporary catalogue on disk and checks whose bytes
 * come back, or that no file opens. The fixture joins folder, address and handler, and its helper
 * reads the descriptor the handler opens, so the tests compare contents rather than paths. Where
 * permissions matter, a test sets up the reader's cache, the read-only folder and the reader's
 * file access before it asks. The last test needs no folder and maps names to content types.
 */
#include "shell/web/catalogueschemehandler.h"

#include "engine/files/resultfolder.h"
#include "shell/web/keptresultpages.h"

#include "tests/shell/testcatalogue.h"
#include "tests/support/folderswapper.h"
#include "tests/support/qtprinting.h"
#include "tests/support/readercache.h"
#include "tests/support/readerfileaccess.h"
#include "tests/support/readonlyfolder.h"

#include <QByteArray>
#include <QFile>
#include <QFileInfo>
#include <QUrl>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <sys/stat.h>

namespace morvane {
namespace {

using testkit::TestCatalogue;

class CatalogueSchemeHandlerTest : public testing::Test {
protected:
    // What the handler would serve for `url`, or nothing when it opens no file.
    std::optional<QByteArray> served(const QString& url) const
    {
        Expected<SystemFile, std::error_code> file = handler.open(QUrl(url));
        if (!file) {
            return std::nullopt;
        }
        QFile device;
        // DontCloseHandle leaves the descriptor to `file`, which is declared first and so outlives
        // `device`. A failed open is an EXPECT because an ASSERT cannot return from a function
        // that gives back a value.
        EXPECT_TRUE(device.open(file->descriptor(), QIODevice::ReadOnly, QFileDevice::DontCloseHandle));
        return device.readAll();
    }

    // Declaration order matters: the address is built from the catalogue's folder and the handler
    // from the address, and they are destroyed the other way round.
    TestCatalogue catalogue;
    CatalogueAddress addresses{catalogue.folder()};
    CatalogueSchemeHandler handler{addresses};
};

TEST_F(CatalogueSchemeHandlerTest, catalogueUrls_openTheFilesOfTheDataFolder_underEitherSpellingOfAName)
{
    catalogue.write("comps/list one.html", "list one");
    // The byte E9 is é in Windows-1252 and is not valid UTF-8 on its own; C3 AF is ï in UTF-8. The
    // table asks for each name in both spellings, so caf%C3%A9 has to find the file named with E9,
    // and na%EFve the one named with C3 AF.
    catalogue.write("caf\xE9.html", "Windows-1252 name");
    catalogue.write("na\xC3\xAFve.html", "UTF-8 name");
    const struct {
        QString url;
        const char* contents;
    } cases[] = {
        {QStringLiteral("morvane://catalogue/b.html"), "<HTML><BODY><P>Page B</P></BODY></HTML>\r\n"},
        {QStringLiteral("morvane://catalogue/comps/list%20one.html"), "list one"},
        {QStringLiteral("morvane://catalogue/comps/list%20one.html#later"), "list one"},
        {QStringLiteral("morvane://catalogue/caf%C3%A9.html"), "Windows-1252 name"},
        {QStringLiteral("morvane://catalogue/caf%E9.html"), "Windows-1252 name"},
        {QStringLiteral("morvane://catalogue/caf\u00E9.html"), "Windows-1252 name"},
        {QStringLiteral("morvane://catalogue/na%C3%AFve.html"), "UTF-8 name"},
        {QStringLiteral("morvane://catalogue/na%EFve.html"), "UTF-8 name"},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.url.toStdString());
        // Comparing optionals keeps a refusal apart from an empty file: the first is nullopt, the
        // second an empty QByteArray.
        EXPECT_EQ(served(row.url), std::optional<QByteArray>(row.contents));
    }
}

TEST_F(CatalogueSchemeHandlerTest, urlsLeadingOutOfTheFolderOrToNoPlainFile_openNothing)
{
    // A file beside the data folder, reached by climbing out of it, and one reached by a link.
    const testkit::TempCatalogue outside;
    outside.write("secret.html", "<HTML></HTML>");
    // The climbing URLs name the outside folder by its last part alone, so they point at an
    // existing file when both temporary folders lie in the same parent.
    const QString besideName = QFileInfo(QString::fromStdString(outside.folder())).fileName();
    ASSERT_TRUE(QFile::link(QString::fromStdString(outside.path("secret.html")), catalogue.path("linked.html")));
    ASSERT_TRUE(QFile::link(QString::fromStdString(outside.folder()), catalogue.path("door")));
    // Opening a pipe for reading normally blocks until something writes to it, so a handler that
    // waited here would hang the test. Mode 0600 lets the owner read it, so its permissions are no
    // reason for the refusal.
    ASSERT_EQ(::mkfifo(QFile::encodeName(catalogue.path("pipe.html")).constData(), 0600), 0);
    // A hard link's other name may lie anywhere, here outside.
    std::filesystem::create_hard_link(outside.path("secret.html"),
                                      QFile::encodeName(catalogue.path("hard-linked.html")).toStdString());
    catalogue.write("comps/list.html", "");
    // The dots and slashes come percent-encoded too, since they turn into a path only once
    // decoded. In a.html%00.txt a C string would end at the zero byte and leave a.html. The last
    // three keep a plain page name but change the host or the scheme.
    const QString cases[] = {
        QStringLiteral("morvane://catalogue/missing.html"),
        QStringLiteral("morvane://catalogue/"),
        QStringLiteral("morvane://catalogue"),
        QStringLiteral("morvane://catalogue/comps"),
        QStringLiteral("morvane://catalogue/%2e%2e/") + besideName + QStringLiteral("/secret.html"),
        QStringLiteral("morvane://catalogue/..%2f") + besideName + QStringLiteral("%2fsecret.html"),
        QStringLiteral("morvane://catalogue/") + QString::fromStdString(outside.path("secret.html")),
        QStringLiteral("morvane://catalogue/linked.html"),
        QStringLiteral("morvane://catalogue/door/secret.html"),
        QStringLiteral("morvane://catalogue/hard-linked.html"),
        QStringLiteral("morvane://catalogue/pipe.html"),
        QStringLiteral("morvane://catalogue/a.html%00.txt"),
        QStringLiteral("morvane://elsewhere/a.html"),
        QStringLiteral("file://") + catalogue.path("a.html"),
        QStringLiteral("https://catalogue/a.html"),
    };
    for (const QString& url : cases) {
        SCOPED_TRACE(url.toStdString());
        EXPECT_EQ(served(url), std::nullopt);
    }
}

// A folder of the catalogue swapped, again and again, with a link to a folder outside it while its
// page is asked for: the way a file outside the catalogue used to be served.
TEST_F(CatalogueSchemeHandlerTest, folderSwappedForALinkOutsideBetweenRequests_neverServesWhatIsOutside)
{
    const testkit::TempCatalogue outside;
    outside.write("page.html", "outside secret");
    catalogue.write("shelf/page.html", "inside");
    ASSERT_TRUE(QFile::link(QString::fromStdString(outside.folder()), catalogue.path("swap")));
    const testkit::FolderSwapper swapper(QFile::encodeName(catalogue.path("shelf")).toStdString(),
                                         QFile::encodeName(catalogue.path("swap")).toStdString());
    ASSERT_TRUE(swapper.swapping());
    // The loop ends as soon as both outcomes have come often enough.
    constexpr int kMostRequests = 10000;
    // With 50 of each the loop stops early; on a machine where one outcome stays rare it goes on
    // to 10000 requests at most.
    constexpr int kEnoughOfEach = 50;
    int servedInside = 0;
    int refused = 0;
    int servedOutside = 0;
    for (int request = 0; request < kMostRequests && (servedInside < kEnoughOfEach || refused < kEnoughOfEach);
         ++request) {
        const std::optional<QByteArray> page = served(QStringLiteral("morvane://catalogue/shelf/page.html"));
        // The conditional picks which counter to raise: nothing served counts as refused, exactly
        // "inside" as servedInside, and any other contents, even empty ones, as servedOutside.
        ++(!page ? refused : *page == "inside" ? servedInside : servedOutside);
    }

    EXPECT_EQ(servedOutside, 0);
    // Both outcomes must have occurred, or the zero above would prove nothing: the requests might
    // have met the folder in one state only.
    EXPECT_GT(servedInside, 0);
    EXPECT_GT(refused, 0);
}

TEST_F(CatalogueSchemeHandlerTest, resultPage_isServedFromWhereTheCataloguesSearchesWriteIt)
{
    const std::string folder = QFile::encodeName(catalogue.folder()).toStdString();
    const QString resultUrl = TestCatalogue::url("result.html");
    const QByteArray cataloguesPage = "<HTML><BODY><P>Result one</P></BODY></HTML>\r\n";
    const testkit::ReaderCache cache;
    std::string own;
    {
        // Both guards end with this block, so the later request meets a catalogue that may be
        // written to again.
        const testkit::ReadOnlyFolder installed(folder);
        const testkit::ReaderFileAccess asReader;
        EXPECT_EQ(served(resultUrl), std::nullopt) << "no search has written the reader's page yet";
        const auto chosen = ResultFolder::forSearch(folder, "result.html");
        ASSERT_TRUE(chosen && chosen->isReadersOwn());
        own = chosen->pathOf("result.html");
        // The stream is a temporary, destroyed at the end of this statement, so the page is
        // flushed and closed before it is asked for.
        std::ofstream(own, std::ios::binary) << "the reader's page";

        EXPECT_EQ(served(resultUrl), std::optional<QByteArray>("the reader's page"));
        EXPECT_EQ(served(TestCatalogue::url("b.html")),
                  std::optional<QByteArray>("<HTML><BODY><P>Page B</P></BODY></HTML>\r\n"))
            << "the page's other links lead into the catalogue";
    }
    // The reader's page still lies at `own`, so this shows that the choice follows the folder's
    // permissions and not which page exists.
    EXPECT_EQ(served(resultUrl), std::optional<QByteArray>(cataloguesPage))
        << "a catalogue the reader may write to holds its own result page";

    // The reader's page is kept inside its folder as the catalogue's pages are inside theirs.
    const testkit::TempCatalogue outside;
    outside.write("secret.html", "outside secret");
    // Passage for others lets a reader who does not own the outside folder reach the file, so that
    // the folder's mode is not what refuses it.
    std::filesystem::permissions(outside.folder(), std::filesystem::perms::others_exec,
                                 std::filesystem::perm_options::add);
    // create_symlink fails where a name is already taken, so the page has to go before the link
    // can stand in its place.
    std::filesystem::remove(own);
    std::filesystem::create_symlink(outside.path("secret.html"), own);
    const testkit::ReadOnlyFolder installed(folder);
    const testkit::ReaderFileAccess asReader;
    EXPECT_EQ(served(resultUrl), std::nullopt);
}

TEST_F(CatalogueSchemeHandlerTest, keptResultPages_areServedByTheirNumber_andNoFileByAnyOtherText)
{
    const testkit::ReaderCache cache;
    const QByteArray first = "<HTML><BODY><P>Result one</P></BODY></HTML>\r\n";
    ASSERT_EQ(keepResultPage(catalogue.folder(), catalogue.path("result.html")), keptResultUrl(1));
    // Overwriting the page after it was kept proves that number 1 stands for a copy: it must still
    // give the first result while the plain address gives the second.
    catalogue.write("result.html", "Result two");
    EXPECT_EQ(served(TestCatalogue::keptResultUrl(1)), std::optional<QByteArray>(first));
    EXPECT_EQ(served(TestCatalogue::keptResultUrl(1) + QStringLiteral("#later")), std::optional<QByteArray>(first));
    EXPECT_EQ(served(TestCatalogue::url("result.html")), std::optional<QByteArray>("Result two"));
    // Number 2 was not kept, 01 is another spelling of 1, and the others repeat the key, leave it
    // empty or carry a path. Each must be refused rather than fall back on result.html, which
    // exists and would be served without the query.
    for (const char* query : {"search=2", "search=01", "search=1&search=1", "search=..%2Fresult.html",
                              "search=", "search=%2Fetc%2Fpasswd"}) {
        SCOPED_TRACE(query);
        EXPECT_EQ(served(TestCatalogue::url("result.html") + u'?' + QLatin1String(query)), std::nullopt);
    }
    EXPECT_EQ(CatalogueSchemeHandler::plainTextUrl(QUrl(TestCatalogue::keptResultUrl(1) + QStringLiteral("#later"))),
              QUrl(TestCatalogue::keptResultUrl(1) + QStringLiteral("&view=text")))
        << "seen as text, it is still the kept page";
}

TEST_F(CatalogueSchemeHandlerTest, resultPageOfASharedCatalogue_openToAllInAClosedFolder_isServedFromTheCatalogue)
{
    const std::string folder = QFile::encodeName(catalogue.folder()).toStdString();
    const testkit::ReaderCache cache;
    // Writing over an existing file needs write permission on the file, not on its folder, so a
    // search can still write its result here although the folder is closed.
    const testkit::ReadOnlyFolder installed(folder);
    // Open to everyone to write, 0666, in a folder no one may write to.
    std::filesystem::permissions(folder + "/result.html",
                                 std::filesystem::perms::owner_write | std::filesystem::perms::group_write
                                     | std::filesystem::perms::others_write,
                                 std::filesystem::perm_options::add);
    const testkit::ReaderFileAccess asReader;
    EXPECT_EQ(served(TestCatalogue::url("result.html")),
              std::optional<QByteArray>("<HTML><BODY><P>Result one</P></BODY></HTML>\r\n"))
        << "where the catalogue's searches write it";
    // Neither the setup nor the request may leave a page or a folder in the reader's cache.
    EXPECT_TRUE(std::filesystem::is_empty(cache.folder()));
}

TEST(CatalogueContentType, textIsWindows1252_picturesByTheirKind_anythingElseOctets)
{
    // The names are given as URL paths, with their leading slash. LIST.HTM covers both capitals
    // and the shorter ending.
    const struct {
        const char* name;
        const char* type;
    } cases[] = {
        {"/morvane.html", "text/html; charset=windows-1252"},
        {"/comps/LIST.HTM", "text/html; charset=windows-1252"},
        {"/standard.css", "text/css; charset=windows-1252"},
        {"/blob.gif", "image/gif"},
        {"/morvane.jpg", "image/jpeg"},
        {"/bandfilelist.txt", "text/plain; charset=windows-1252"},
        {"/archive.zip", "application/octet-stream"},
        {"/no-extension", "application/octet-stream"},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(CatalogueSchemeHandler::contentTypeFor(QLatin1String(row.name)), QByteArray(row.type));
    }
}

} // namespace
} // namespace morvane
