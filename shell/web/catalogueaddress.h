#pragma once

#include <QString>
#include <QUrl>

#include <optional>
#include <string>
#include <vector>

namespace morvane {

// The web view reads the catalogue through a URL scheme of the program's own rather than through
// file addresses: the catalogue pages declare no encoding, and only a reply that names it
// (Windows-1252) makes the web view read them right. This class maps between the two kinds of
// address: morvane://catalogue/<path inside the data folder>.
class CatalogueAddress final {
public:
    static constexpr const char* kScheme = "morvane";
    static constexpr const char* kHost = "catalogue";

    explicit CatalogueAddress(const QString& dataFolder);

    // The data folder as an absolute path without a trailing separator.
    const QString& dataFolder() const { return dataFolder_; }
    // The data folder's real path, every link on the way followed: what the program tells one
    // catalogue from another by, since every catalogue is shown under the same addresses. The data
    // folder as it stands where it is not there.
    QString realDataFolder() const;

    // The URL for an address the program builds or the reader types: a path or file URL naming
    // something inside the data folder becomes a catalogue URL, and so does the result page in the
    // reader's own result folder for the catalogue, which stands for the catalogue's result page.
    // So does a name relative to the data folder, as the pages' links are ("index_c.html",
    // "comps/comp001.html#tracks"), where its first part names something the folder holds or it is
    // the name of a page (no web address ends in ".html"); any other address is given back as typed.
    QUrl urlFor(const QString& address) const;

    static bool isCatalogueUrl(const QUrl& url);

    // The names, relative to the data folder, under which the file a catalogue URL names may be
    // stored, to be tried in this order: the bytes of the URL's path, as the search takes a file
    // list's names, then those bytes read in the other encoding (UTF-8 written as Windows-1252, or
    // Windows-1252 as UTF-8), since the web view writes a page's links in UTF-8 while the
    // catalogue names its files in Windows-1252. Nothing for any other URL, or for the folder
    // itself. The names are not judged here: they come from the pages and may lead anywhere.
    static std::vector<std::string> fileNamesFor(const QUrl& url);

private:
    std::optional<QString> relativePathInside(const QString& absolutePath) const;
    std::optional<QString> catalogueNameIn(const QUrl& typed) const;

    QString dataFolder_;
};

} // namespace morvane
