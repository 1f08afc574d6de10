#pragma once

#include "engine/files/systemfile.h"
#include "shell/web/catalogueaddress.h"

#include <QByteArray>
#include <QString>
#include <QWebEngineUrlSchemeHandler>

namespace morvane {

// Serves the files of the catalogue's data folder to the web view under catalogue URLs, each with
// a content type that names its encoding, Windows-1252, where the file is text. A file is opened
// first, inside the folder, and what was opened is served: nothing outside the folder, however the
// pages name it or the folder changes meanwhile, and no FIFO, device or oversized file. The result
// page is served from where the catalogue's searches write it, which for a catalogue the reader
// cannot write to is a folder of the reader's own, under the same address; an earlier search's,
// kept among the reader's files, at that address with its number (keptresultpages.h). A page the
// folder does not hold is answered by a page of the program's own that names it.
class CatalogueSchemeHandler final : public QWebEngineUrlSchemeHandler {
    Q_OBJECT

public:
    explicit CatalogueSchemeHandler(const CatalogueAddress& addresses, QObject* parent = nullptr);

    void requestStarted(QWebEngineUrlRequestJob* job) override;

    // Opens the file a catalogue URL names, under the first of its names that is there.
    Expected<SystemFile, std::error_code> open(const QUrl& url) const;

    // The content type of a reply for the file named `fileName`, by its extension.
    static QByteArray contentTypeFor(const QString& fileName);

    // The address under which the file at `url` is served as plain text, whatever its kind: its
    // markup shown as it stands, nothing of it run.
    static QUrl plainTextUrl(const QUrl& url);

private:
    void replyMissingPage(QWebEngineUrlRequestJob* job) const;
    static void replyProgramPage(QWebEngineUrlRequestJob* job, const QString& html);
    Expected<SystemFile, std::error_code> openNamed(const std::string& dataFolder, const std::string& name) const;

    const CatalogueAddress& addresses_;
};

} // namespace morvane
