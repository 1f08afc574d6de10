#include "shell/catalogueaddress.h"

#include "tests/shell/qtprinting.h"
#include "tests/shell/testcatalogue.h"

#include <QFile>
#include <QFileInfo>
#include <QUrl>

#include <gtest/gtest.h>

namespace morvane {
namespace {

using testing::TestCatalogue;

class CatalogueAddressTest : public ::testing::Test {
protected:
    TestCatalogue catalogue;
    CatalogueAddress addresses{catalogue.folder()};
};

TEST_F(CatalogueAddressTest, addressesInsideTheDataFolder_becomeCatalogueUrls)
{
    const QString folder = catalogue.folder();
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
        EXPECT_EQ(addresses.urlFor(row.address).toString(QUrl::FullyEncoded), row.url);
    }
}

TEST_F(CatalogueAddressTest, otherAddresses_goToTheWebViewAsTyped)
{
    const QString folder = catalogue.folder();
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
        EXPECT_EQ(addresses.urlFor(row.address).toString(), row.url);
    }
}

TEST_F(CatalogueAddressTest, emptyAddress_givesNoUrl)
{
    EXPECT_TRUE(addresses.urlFor(QString()).isEmpty());
    EXPECT_TRUE(addresses.urlFor(QStringLiteral("   ")).isEmpty());
}

TEST_F(CatalogueAddressTest, catalogueUrls_nameTheFilesOfTheDataFolder)
{
    catalogue.write("comps/list one.html", "<HTML></HTML>");
    const QString real = QFileInfo(catalogue.folder()).canonicalFilePath();
    const struct {
        const char* url;
        QString file;
    } cases[] = {
        {"morvane://catalogue/a.html", real + QStringLiteral("/a.html")},
        {"morvane://catalogue/comps/list%20one.html", real + QStringLiteral("/comps/list one.html")},
        {"morvane://catalogue/a.html#later", real + QStringLiteral("/a.html")},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.url);
        EXPECT_EQ(addresses.fileFor(QUrl(QLatin1String(row.url))), std::optional<QString>(row.file));
    }
}

TEST_F(CatalogueAddressTest, urlsLeadingOutOfTheFolderOrToNoFile_nameNothing)
{
    // A file beside the data folder, reached by climbing out of it, and one reached by a link.
    const testing::TempCatalogue outside;
    outside.write("secret.html", "<HTML></HTML>");
    const QString besideName = QFileInfo(QString::fromStdString(outside.folder())).fileName();
    ASSERT_TRUE(QFile::link(QString::fromStdString(outside.path("secret.html")), catalogue.path("linked.html")));
    const QString cases[] = {
        QStringLiteral("morvane://catalogue/missing.html"),
        QStringLiteral("morvane://catalogue/"),
        QStringLiteral("morvane://catalogue"),
        QStringLiteral("morvane://catalogue/%2e%2e/") + besideName + QStringLiteral("/secret.html"),
        QStringLiteral("morvane://catalogue/..%2f") + besideName + QStringLiteral("%2fsecret.html"),
        QStringLiteral("morvane://catalogue/linked.html"),
        QStringLiteral("morvane://elsewhere/a.html"),
        QStringLiteral("file://") + catalogue.path("a.html"),
        QStringLiteral("https://catalogue/a.html"),
    };
    for (const QString& url : cases) {
        SCOPED_TRACE(url.toStdString());
        EXPECT_EQ(addresses.fileFor(QUrl(url)), std::nullopt);
    }
}

} // namespace
} // namespace morvane
