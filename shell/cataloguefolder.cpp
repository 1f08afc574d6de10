/*
 * Checks a catalogue folder on disk once, in the constructor, and words the findings for the
 * reader. problem() builds its sentence from the recorded results and messagePage() wraps that
 * sentence in HTML, so neither sees later changes on disk; a new object is needed for that.
 */
#include "shell/cataloguefolder.h"

#include "engine/scope.h"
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
        // Scopes may share a list file; the first mention fixes its place in the order.
        if (!names.contains(name)) {
            names.append(name);
        }
    }
    return names;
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
    // missingLists_ stays empty here, so an empty list means nothing unless exists_ is true.
    if (!exists_) {
        return;
    }
    const QDir dir(folder);
    // isFile() also rejects a directory that bears the page's name.
    hasStartPage_ = QFileInfo(dir.filePath(startPageName())).isFile();
    for (const QString& list : listNames()) {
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
    // Both values go in with one arg call, so a "%2" within the folder's name is not taken for a
    // placeholder.
    return QStringLiteral("The catalogue folder %1 has %2.").arg(folder_, missing.join(QLatin1String(" and ")));
}

QString CatalogueFolder::messagePage() const
{
    // The sentence contains the folder's path, so it is escaped to keep "<" or "&" there from
    // being read as markup.
    return QStringLiteral("<!DOCTYPE html><html><head><meta charset=\"utf-8\"><title>%1</title></head>"
                          "<body style=\"font-family: sans-serif; margin: 2em\">"
                          "<h1>The catalogue cannot be opened</h1>"
                          "<p>%2</p>"
                          "<p>Start %1 with <code>--data</code> and the folder that holds the catalogue, "
                          "or install %1 again to have its own catalogue back.</p>"
                          "</body></html>")
        .arg(productName(), problem().toHtmlEscaped());
}

} // namespace morvane
