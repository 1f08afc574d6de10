/*
 * Checks how an address typed by a reader or written in a link becomes a URL for the web view, and
 * how a catalogue URL becomes the file names to look for. The fixture's tests ask a
 * CatalogueAddress built over a test catalogue's folder; the file name tests call a static
 * function and need no folder. Nearly all the tests walk a table of inputs and expected results,
 * and the trace set in the loop makes a failure name its row.
 */
#include "shell/web/catalogueaddress.h"

#include "engine/files/resultfolder.h"
#include "tests/shell/testcatalogue.h"
#include "tests/support/qtprinting.h"
#include "tests/support/scopedenvironment.h"
#include "tests/support/tempcatalogue.h"

#include <QFile>
#include <QUrl>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace morvane {
namespace {

using testkit::TestCatalogue;

class CatalogueAddressTest : public testing::Test {
protected:
    TestCatalogue catalogue;
    // Has to stay below `catalogue`: members are initialised in the order they are declared, and
    // this one reads the folder's path from it.
    CatalogueAddress addresses{catalogue.folder()};
};

TEST_F(CatalogueAddressTest, addressesInsideTheDataFolder_becomeCatalogueUrls)
{
    const QString folder = catalogue.folder();
    // The path is tidied before it becomes a URL: "/comps/../a.html" ends as a.html and a doubled
    // slash counts as one. Characters with a meaning in URLs are escaped, so a space becomes %20
    // and a plain percent sign %25. A file URL of the same folder is taken like a path and keeps
    // its fragment, and blanks around the address are dropped.
    const struct {
        QString address;
        QString url;
    } cases[] = {
        {folder + QStringLiteral("/morvane.html"), QStringLiteral("morvane://catalogue/morvane.html")},
        {folder + QStringLiteral("/comps/../a.html"), QStringLiteral("morvane://catalogue/a.html")},
        {folder + QStringLiteral("//comps/list one.html"), QStringLiteral("morvane://catalogue/comps/list%20one.html")},
        {folder + QStringLiteral("/100%.html"), QStringLiteral("morvane://catalogue/100%25.html")},
        {QUrl::fromLocalFile(folder + QStringLiteral("/a.html")).toString() + QStringLiteral("#later"),
         QStringLiteral("morvane://catalogue/a.html#later")},
        {QStringLiteral("  ") + folder + QStringLiteral("/b.html  "), QStringLiteral("morvane://catalogue/b.html")},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.address.toStdString());
        // The default form of toString() would show %20 as a blank, so the fully encoded form is
        // needed to see the escapes.
        EXPECT_EQ(addresses.urlFor(row.address).toString(QUrl::FullyEncoded), row.url);
    }
}

TEST_F(CatalogueAddressTest, namesRelativeToTheDataFolder_asThePagesLinksAre_becomeCatalogueUrls)
{
    // Gives one row a page in a subfolder that is there; comps/comp999.html is not written here,
    // and it has to become a catalogue URL just the same.
    catalogue.write("comps/comp001.html", "a compilation");
    const struct {
        QString address;
        QString url;
    } cases[] = {
        {QStringLiteral("a.html"), QStringLiteral("morvane://catalogue/a.html")},
        {QStringLiteral(" welcome.html#later "), QStringLiteral("morvane://catalogue/welcome.html#later")},
        {QStringLiteral("comps/comp001.html"), QStringLiteral("morvane://catalogue/comps/comp001.html")},
        {QStringLiteral("comps/../b.html"), QStringLiteral("morvane://catalogue/b.html")},
        // Not there, yet named as the catalogue names its pages: its own page says so.
        {QStringLiteral("index_cc.html"), QStringLiteral("morvane://catalogue/index_cc.html")},
        {QStringLiteral("comps/comp999.html"), QStringLiteral("morvane://catalogue/comps/comp999.html")},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.address.toStdString());
        EXPECT_EQ(addresses.urlFor(row.address).toString(QUrl::FullyEncoded), row.url);
    }
    // A name that climbs out of the folder, a bare word and an address beginning with a host must
    // not be taken for pages. What they become instead is left open here.
    for (const char* outside : {"../outside.html", "love", "www.example.org/index.html"}) {
        SCOPED_TRACE(outside);
        EXPECT_FALSE(CatalogueAddress::isCatalogueUrl(addresses.urlFor(QLatin1String(outside))));
    }
}

TEST_F(CatalogueAddressTest, otherAddresses_areGivenBackAsTyped)
{
    const QString folder = catalogue.folder();
    // The expected file URLs are made from the address as it stands, dots included. The "-twin"
    // row has a folder whose name merely begins with the data folder's, which a comparison of
    // prefixes without the separator would take for a page inside it. The data folder itself is no
    // page either, and a bare host name gets http.
    const struct {
        QString address;
        QString url;
    } cases[] = {
        {QStringLiteral("morvane://catalogue/welcome.html"), QStringLiteral("morvane://catalogue/welcome.html")},
        {QStringLiteral("https://example.org/page"), QStringLiteral("https://example.org/page")},
        {QStringLiteral("example.org"), QStringLiteral("http://example.org")},
        {QStringLiteral("/etc/hostname"), QStringLiteral("file:///etc/hostname")},
        {folder + QStringLiteral("/../outside.html"),
         QUrl::fromLocalFile(folder + QStringLiteral("/../outside.html")).toString()},
        {folder + QStringLiteral("-twin/a.html"),
         QUrl::fromLocalFile(folder + QStringLiteral("-twin/a.html")).toString()},
        {folder, QUrl::fromLocalFile(folder).toString()},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.address.toStdString());
        // Both sides are in the default form of toString() here, so the folder's path compares
        // equal whatever characters it holds.
        EXPECT_EQ(addresses.urlFor(row.address).toString(), row.url);
    }
}

TEST_F(CatalogueAddressTest, resultPageInTheReadersOwnFolder_standsForTheCataloguesResultPage)
{
    // The fixture made `addresses` before this variable was set, so the rows below can hold only
    // if the reader's folder is worked out when urlFor() is called, not when the object is built.
    const testkit::ScopedEnvironment cache("XDG_CACHE_HOME", "/home/ann/cache");
    // readerResultFolder() takes and gives paths as bytes, hence the way through the file system's
    // encoding in both directions.
    const QString own = QFile::decodeName(
        QByteArray::fromStdString(readerResultFolder(QFile::encodeName(catalogue.folder()).toStdString()).value()));
    // Stops the test before the rows if the folder does not follow the variable, since they would
    // then be about another place.
    ASSERT_TRUE(own.startsWith(QStringLiteral("/home/ann/cache/morvane/results/"))) << own.toStdString();
    // This test writes no file to that folder, so the rows turn on the path alone. As with the
    // data folder, a doubled slash and a fragment do no harm, and a folder whose name merely
    // begins the same does not count.
    const struct {
        QString address;
        QString url;
    } cases[] = {
        {own + QStringLiteral("/result.html"), QStringLiteral("morvane://catalogue/result.html")},
        {own + QStringLiteral("//result.html"), QStringLiteral("morvane://catalogue/result.html")},
        {QUrl::fromLocalFile(own + QStringLiteral("/result.html")).toString() + QStringLiteral("#top"),
         QStringLiteral("morvane://catalogue/result.html#top")},
        // Only the result page: the page's other links lead into the catalogue, not into that folder.
        {own + QStringLiteral("/standard.css"), QUrl::fromLocalFile(own + QStringLiteral("/standard.css")).toString()},
        {own, QUrl::fromLocalFile(own).toString()},
        {own + QStringLiteral("-twin/result.html"),
         QUrl::fromLocalFile(own + QStringLiteral("-twin/result.html")).toString()},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.address.toStdString());
        EXPECT_EQ(addresses.urlFor(row.address).toString(), row.url);
    }
}

TEST_F(CatalogueAddressTest, emptyAddress_givesNoUrl)
{
    EXPECT_TRUE(addresses.urlFor(QString()).isEmpty());
    // Blanks are trimmed first, so an address of blanks ends up as empty as the null string above
    // and must not turn into the URL of the folder.
    EXPECT_TRUE(addresses.urlFor(QStringLiteral("   ")).isEmpty());
}

TEST_F(CatalogueAddressTest, realDataFolder_followsEveryLinkOnTheWay_andIsTheFolderAsGivenWhereItIsNotThere)
{
    // The test folder may itself lie behind a link, so the expected path is the resolved one and
    // not the path the catalogue gives.
    const std::string real = std::filesystem::canonical(catalogue.folder().toStdString()).string();
    const testkit::TempCatalogue links;
    std::filesystem::create_directory_symlink(real, links.path("catalogue"));
    // Makes a chain of two links. Following one step would stop at the first link, whose path
    // differs from `real`.
    std::filesystem::create_directory_symlink(links.path("catalogue"), links.path("link to the link"));
    // Never created, so there is nothing to resolve: the path comes back as given, apart from the
    // closing slash that its row adds.
    const QString gone = QString::fromStdString(links.path("gone"));
    const struct {
        const char* name;
        QString folder;
        QString realFolder;
    } cases[] = {
        {"the folder itself", catalogue.folder(), QString::fromStdString(real)},
        {"a link to it", QString::fromStdString(links.path("catalogue")), QString::fromStdString(real)},
        {"a link to the link", QString::fromStdString(links.path("link to the link")), QString::fromStdString(real)},
        {"by a way through its subfolder", QString::fromStdString(links.path("catalogue") + "/comps/.."),
         QString::fromStdString(real)},
        {"a folder that is not there", gone + QStringLiteral("/"), gone},
    };
    // The way through "comps/.." can be resolved only if that subfolder is there. The table holds
    // nothing but paths, so it is early enough to write the file just before the loop.
    catalogue.write("comps/comp001.html", "<HTML></HTML>\r\n");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(CatalogueAddress(c.folder).realDataFolder(), c.realFolder);
    }
}

TEST(CatalogueFileNames, catalogueUrl_namesItsPathBytes_thenTheirReadingInTheOtherEncoding)
{
    using Names = std::vector<std::string>;
    // For the URL ending in caf%C3%A9.html the path's own bytes C3 A9 come first, then E9, the
    // same letter in Windows-1252. For %80 it runs the other way: byte 80 first, then E2 82 AC,
    // the euro sign in UTF-8. A plain ASCII name reads alike in both encodings and is listed once.
    // Fragments and leading slashes are not part of a name.
    const struct {
        QUrl url;
        // The order counts, as the vectors are compared element by element. The name with a zero
        // byte is given with its length, 7, because a string made from the bare literal would end
        // after the "a".
        Names names;
    } cases[] = {
        {QUrl(QStringLiteral("morvane://catalogue/a.html")), {"a.html"}},
        {QUrl(QStringLiteral("morvane://catalogue/a.html#later")), {"a.html"}},
        {QUrl(QStringLiteral("morvane://catalogue//a.html")), {"a.html"}},
        {QUrl(QStringLiteral("morvane://catalogue/comps/list%20one.html")), {"comps/list one.html"}},
        // The web view writes a link to café.html in UTF-8 ...
        {QUrl(QStringLiteral("morvane://catalogue/caf%C3%A9.html")), {"caf\xC3\xA9.html", "caf\xE9.html"}},
        {QUrl(QStringLiteral("morvane://catalogue/caf\u00E9.html")), {"caf\xC3\xA9.html", "caf\xE9.html"}},
        {QUrl(QStringLiteral("morvane://catalogue/%E2%82%AC.html")), {"\xE2\x82\xAC.html", "\x80.html"}},
        // ... and a page may spell out its Windows-1252 bytes.
        {QUrl(QStringLiteral("morvane://catalogue/caf%E9.html")), {"caf\xE9.html", "caf\xC3\xA9.html"}},
        {QUrl(QStringLiteral("morvane://catalogue/%80.html")), {"\x80.html", "\xE2\x82\xAC.html"}},
        // A character the code page lacks has no second name.
        {QUrl(QStringLiteral("morvane://catalogue/%E4%B8%AD.html")), {"\xE4\xB8\xAD.html"}},
        // Names are not judged here; opening them is what refuses them.
        {QUrl(QStringLiteral("morvane://catalogue/..%2Fbeside%2Fsecret.html")), {"../beside/secret.html"}},
        {QUrl(QStringLiteral("morvane://catalogue/a%00.html")), {std::string("a\0.html", 7)}},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.url.toString(QUrl::FullyEncoded).toStdString());
        EXPECT_EQ(CatalogueAddress::fileNamesFor(row.url), row.names);
    }
}

TEST(CatalogueFileNames, otherUrlsOrTheFolderItself_nameNothing)
{
    // Scheme and host both have to be the catalogue's: one row has the right scheme with another
    // host, another the right host under https. A path that is empty or made of slashes alone
    // means the folder, which is not a file to open.
    const char* const urls[] = {
        "morvane://catalogue/",       "morvane://catalogue", "morvane://catalogue///",
        "morvane://elsewhere/a.html", "file:///tmp/a.html",  "https://catalogue/a.html",
    };
    for (const char* url : urls) {
        SCOPED_TRACE(url);
        EXPECT_TRUE(CatalogueAddress::fileNamesFor(QUrl(QLatin1String(url))).empty());
    }
}

} // namespace
} // namespace morvane
