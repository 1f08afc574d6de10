/*
 * Answers the web engine's requests for catalogue pages with files from the data folder.
 * CatalogueAddress decides which file a URL names, if any, and the file's extension then picks the
 * content type sent with it.
 */
#include "shell/catalogueschemehandler.h"

#include <QFile>
#include <QFileInfo>
#include <QWebEngineUrlRequestJob>

#include <array>

namespace morvane {
namespace {

struct ContentType {
    const char* extension;
    const char* type;
};

constexpr std::array kContentTypes{
    ContentType{"html", "text/html; charset=windows-1252"},
    ContentType{"htm", "text/html; charset=windows-1252"},
    ContentType{"css", "text/css; charset=windows-1252"},
    ContentType{"js", "text/javascript; charset=windows-1252"},
    ContentType{"txt", "text/plain; charset=windows-1252"},
    ContentType{"gif", "image/gif"},
    ContentType{"jpg", "image/jpeg"},
    ContentType{"jpeg", "image/jpeg"},
    ContentType{"png", "image/png"},
    ContentType{"bmp", "image/bmp"},
    ContentType{"ico", "image/x-icon"},
};

constexpr const char* kUnknownContentType = "application/octet-stream";

} // namespace

CatalogueSchemeHandler::CatalogueSchemeHandler(const CatalogueAddress& addresses, QObject* parent)
    : QWebEngineUrlSchemeHandler(parent)
    , addresses_(addresses)
{
}

void CatalogueSchemeHandler::requestStarted(QWebEngineUrlRequestJob* job)
{
    const std::optional<QString> path = addresses_.fileFor(job->requestUrl());
    if (!path) {
        job->fail(QWebEngineUrlRequestJob::UrlNotFound);
        return;
    }
    // The job owns the file. The engine reads from it after this method has returned, so it must
    // live as long as the job does and cannot be a local object.
    auto* file = new QFile(*path, job);
    if (!file->open(QIODevice::ReadOnly)) {
        job->fail(QWebEngineUrlRequestJob::RequestFailed);
        return;
    }
    job->reply(contentTypeFor(*path), file);
}

QByteArray CatalogueSchemeHandler::contentTypeFor(const QString& fileName)
{
    // Only the part after the last dot counts, in either case: page.HTM is sent as text/html, and
    // a name without a known extension as kUnknownContentType. The path is the resolved one, so
    // for a link the target's extension decides.
    const QString extension = QFileInfo(fileName).suffix();
    for (const ContentType& known : kContentTypes) {
        if (extension.compare(QLatin1String(known.extension), Qt::CaseInsensitive) == 0) {
            return QByteArray(known.type);
        }
    }
    return QByteArray(kUnknownContentType);
}

} // namespace morvane
