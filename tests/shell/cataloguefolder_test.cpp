/*
 * Checks what a CatalogueFolder says of a folder: the message listing what it lacks, whether it is
 * complete, whether it has a start page, and the HTML page that carries the message. The first
 * test fills one folder step by step and looks at it anew after each step; the second needs no
 * folder at all.
 */
#include "shell/web/cataloguefolder.h"

#include "tests/support/qtprinting.h"
#include "tests/support/tempcatalogue.h"

#include <QFile>

#include <gtest/gtest.h>

#include <functional>

namespace morvane {
namespace {

using testkit::TempCatalogue;

// The path comes as bytes in the file system's encoding, while CatalogueFolder takes a QString.
QString folderOf(const TempCatalogue& catalogue)
{
    return QFile::decodeName(QByteArray::fromStdString(catalogue.folder()));
}

TEST(CatalogueFolderTest, namesTheFolderAndWhatItLacks)
{
    TempCatalogue files;
    const QString root = folderOf(files);
    // The rows build on one another and must run in this order: the row with one list missing
    // relies on the start page written by the row before it, and the last row adds just the third
    // list.
    const struct {
        const char* name;
        std::function<void()> make; // fills the folder "catalogue" inside `files`
        const char* problem;        // with "DIR" for the folder
        bool startPage;
    } cases[] = {
        {"no folder", [] {}, "The catalogue folder DIR does not exist.", false},
        {"an empty folder", [&] { files.makeFolder("catalogue"); },
         "The catalogue folder DIR has no start page (morvane.html) and no file list bandfilelist.txt, "
         "mainfilelist.txt, compfilelist.txt.",
         false},
        {"the start page only", [&] { files.write("catalogue/morvane.html", "<HTML></HTML>\r\n"); },
         "The catalogue folder DIR has no file list bandfilelist.txt, mainfilelist.txt, compfilelist.txt.", true},
        {"one list missing",
         [&] {
             files.write("catalogue/bandfilelist.txt", "a.html\r\n");
             files.write("catalogue/mainfilelist.txt", "a.html\r\n");
         },
         "The catalogue folder DIR has no file list compfilelist.txt.", true},
        {"all there", [&] { files.write("catalogue/compfilelist.txt", "comps/c.html\r\n"); }, "", true},
    };
    const QString folder = root + QStringLiteral("/catalogue");
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        row.make();
        // Made after the row's files are written, so that its answers describe this step and not
        // an earlier one.
        const CatalogueFolder catalogue(folder);
        EXPECT_EQ(catalogue.problem(), QString::fromUtf8(row.problem).replace(QStringLiteral("DIR"), folder));
        // Complete means the same as an empty message; a start page alone is not enough, as the
        // third row shows.
        EXPECT_EQ(catalogue.isComplete(), *row.problem == '\0');
        EXPECT_EQ(catalogue.hasStartPage(), row.startPage);
    }
}

TEST(CatalogueFolderTest, messagePage_namesTheFolderAsText)
{
    // The name holds characters that mean something in HTML. Without escaping, the browser would
    // read <b> as a tag and the reader would not see the folder's true name.
    const CatalogueFolder catalogue(QStringLiteral("/nowhere/<b>&folder"));
    const QString page = catalogue.messagePage();
    EXPECT_TRUE(page.contains(QStringLiteral("<h1>The catalogue cannot be opened</h1>")));
    EXPECT_TRUE(page.contains(QStringLiteral("/nowhere/&lt;b&gt;&amp;folder does not exist."))) << page.toStdString();
}

} // namespace
} // namespace morvane
