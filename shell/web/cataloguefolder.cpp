/*
 * Looks through a folder once, on construction, and words what it found as a sentence or as an
 * HTML page. The other members answer from that stored result, so a folder that changes later
 * needs a new object. The static message functions look at no folder and only build text, and
 * every page goes through programPage(), which inserts what it is given as it stands, so callers
 * escape names first.
 */
#include "shell/web/cataloguefolder.h"

#include "engine/scopes/scope.h"
#include "shell/productname.h"

#include <QDir>
#include <QFileInfo>

namespace morvane {
namespace {

QStringList listNames()
{
    QStringList names;
    for (const ScopeInfo& scope : kScopes) {
        const QString name = QString::fromLatin1(scope.listFile.data(), static_cast<qsizetype>(scope.listFile.size()));
        // Scopes may share a list file. Checking the list itself, rather than using a set, keeps
        // the order of first appearance, which missingLists_ takes over.
        if (!names.contains(name)) {
            names.append(name);
        }
    }
    return names;
}

// A page of the program's own, with the product's name for its title, a heading and its
// paragraphs (HTML, escaped where they hold names).
QString programPage(const QString& heading, const QStringList& paragraphs)
{
    QString page = QStringLiteral("<!DOCTYPE html><html><head><meta charset=\"utf-8\"><title>%1</title></head>"
                                  "<body style=\"font-family: sans-serif; margin: 2em\"><h1>%2</h1>")
                       .arg(productName(), heading);
    // Each paragraph is put into a template of its own, so a "%1" within a folder's name is never
    // taken for a placeholder.
    for (const QString& paragraph : paragraphs) {
        page += QStringLiteral("<p>%1</p>").arg(paragraph);
    }
    return page + QStringLiteral("</body></html>");
}

} // namespace

QString CatalogueFolder::startPageName()
{
    return QStringLiteral("morvane.html");
}

CatalogueFolder::CatalogueFolder(const QString& folder)
    : folder_(folder),
      exists_(QFileInfo(folder).isDir())
{
    // For an absent folder hasStartPage_ stays false and missingLists_ stays empty, so an empty
    // list alone does not mean that the lists are there; exists_ has to be asked as well.
    if (!exists_) {
        return;
    }
    const QDir dir(folder);
    hasStartPage_ = QFileInfo(dir.filePath(startPageName())).isFile();
    for (const QString& list : listNames()) {
        // A directory bearing a list's name counts as missing too.
        if (!QFileInfo(dir.filePath(list)).isFile()) {
            missingLists_.append(list);
        }
    }
}

QString CatalogueFolder::problem() const
{
    if (!exists_) {
        return QStringLiteral("The catalogue folder %1 does not exist.").arg(folder_);
    }
    QStringList missing;
    if (!hasStartPage_) {
        missing.append(QStringLiteral("no start page (%1)").arg(startPageName()));
    }
    if (!missingLists_.isEmpty()) {
        missing.append(QStringLiteral("no file list %1").arg(missingLists_.join(QLatin1String(", "))));
    }
    if (missing.isEmpty()) {
        return {};
    }
    // Both texts go in with one arg() call: chained calls would put the second into a "%2" that
    // the folder's name happens to hold. With no start page and lists "a" and "b" absent, the
    // sentence ends "has no start page (morvane.html) and no file list a, b."
    return QStringLiteral("The catalogue folder %1 has %2.").arg(folder_, missing.join(QLatin1String(" and ")));
}

QString CatalogueFolder::messagePage() const
{
    // The sentence from problem() is plain text and is escaped here, while the second paragraph
    // carries markup of its own and must not be. For a complete folder the first paragraph would
    // be empty.
    return programPage(QStringLiteral("The catalogue cannot be opened"),
                       {problem().toHtmlEscaped(),
                        QStringLiteral("Start %1 with <code>--data</code> and the folder that holds the catalogue, "
                                       "or install %1 again to have its own catalogue back.")
                            .arg(productName())});
}

QString CatalogueFolder::missingPageMessage(const QString& folder, const QString& name)
{
    return programPage(
        QStringLiteral("The catalogue has no page %1").arg(name.toHtmlEscaped()),
        {QStringLiteral("The catalogue folder %1 holds no file %2.").arg(folder.toHtmlEscaped(), name.toHtmlEscaped()),
         QStringLiteral("Check the name in the address box, or go back (Alt+Left) or to the "
                        "start page (Alt+Home).")});
}

QString CatalogueFolder::resultNoLongerKeptMessage()
{
    // The limits of 50 searches and 200 MB are plain words here, tied to no constant, so a change
    // to them has to be made in this text as well.
    return programPage(QStringLiteral("These search results are no longer kept"),
                       {QStringLiteral("%1 keeps the results of the last 50 searches, as long as they take no more "
                                       "than 200 MB together; these were of an earlier one.")
                            .arg(productName()),
                        QStringLiteral("Search again (Ctrl+K), or go back (Alt+Left) or to the start page "
                                       "(Alt+Home).")});
}

} // namespace morvane
