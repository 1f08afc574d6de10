#pragma once

#include <QString>
#include <QUrl>

#include <optional>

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

    // The URL the web view is sent to for an address the program builds or the reader types: a
    // path or file URL naming something inside the data folder becomes a catalogue URL; any other
    // address goes to the web view as typed.
    QUrl urlFor(const QString& address) const;

    // The file a catalogue URL names, when it exists inside the data folder; nothing for any other
    // URL, above all one that would lead out of the folder.
    std::optional<QString> fileFor(const QUrl& url) const;

private:
    std::optional<QString> relativePathInside(const QString& absolutePath) const;

    QString dataFolder_;
};

} // namespace morvane
