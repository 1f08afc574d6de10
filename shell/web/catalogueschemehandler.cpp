/*
 * Answers requests for catalogue URLs: a URL becomes a list of candidate file names, the first one
 * present is opened, and the open descriptor is handed to the reply with a content type chosen by
 * extension. A result address with a search number goes to the kept results instead. Where nothing
 * is found, an address meant for reading gets an HTML page built by the program, and others get an
 * error. The handler holds the address object by reference, so that object must outlive it.
 */
#include "shell/web/catalogueschemehandler.h"

#include "engine/files/keptresults.h"
#include "engine/files/resultfolder.h"
#include "engine/run/searchrun.h"
#include "shell/web/cataloguefolder.h"
#include "shell/web/keptresultpages.h"
#include "ui/enginestrings.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QUrlQuery>
#include <QWebEngineUrlRequestJob>

#include <array>
#include <string>
#include <vector>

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

const QString kViewItem = QStringLiteral("view");
const QString kPlainTextView = QStringLiteral("text");
constexpr const char* kPlainTextType = "text/plain; charset=windows-1252";

// A name the reader reads as a page when it is there: an HTML page, or a name without an ending
// (a word typed in the address box); a missing picture or style sheet is only missing.
bool isReadAsPage(const QUrl& url)
{
    // mid(1) drops the leading slash: "/word" gives "word" and "/a.html" gives "a.html", both
    // pages, "/a.gif" is none, and "/" leaves an empty name, which is none either.
    const QString name = url.path(QUrl::FullyDecoded).mid(1);
    return !name.isEmpty()
        && (QFileInfo(name).suffix().isEmpty()
            || CatalogueSchemeHandler::contentTypeFor(name).startsWith(QByteArrayLiteral("text/html")));
}

} // namespace

CatalogueSchemeHandler::CatalogueSchemeHandler(const CatalogueAddress& addresses, QObject* parent)
    : QWebEngineUrlSchemeHandler(parent),
      addresses_(addresses)
{
}

void CatalogueSchemeHandler::requestStarted(QWebEngineUrlRequestJob* job)
{
    Expected<SystemFile, std::error_code> file = open(job->requestUrl());
    if (!file) {
        const bool missing = file.failure() == std::errc::no_such_file_or_directory;
        // Tested before isReadAsPage(), because a kept result's address may read as a page too and
        // would then be reported as a missing file.
        if (missing && asksForKeptResult(job->requestUrl())) {
            replyProgramPage(job, CatalogueFolder::resultNoLongerKeptMessage());
            return;
        }
        if (missing && isReadAsPage(job->requestUrl())) {
            replyMissingPage(job);
            return;
        }
        job->fail(missing ? QWebEngineUrlRequestJob::UrlNotFound : QWebEngineUrlRequestJob::RequestDenied);
        return;
    }
    auto* device = new QFile(job);
    if (!device->open(file->descriptor(), QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        job->fail(QWebEngineUrlRequestJob::RequestFailed);
        return;
    }
    // The QFile, a child of the job, now closes the descriptor, so `file` must give it up or it
    // would be closed twice.
    file->release();
    const QUrl& url = job->requestUrl();
    // The query outranks the extension: "/a.html?view=text" goes out as text/plain, "/a.html" as
    // text/html.
    const bool asText = QUrlQuery(url).queryItemValue(kViewItem) == kPlainTextView;
    job->reply(asText ? QByteArray(kPlainTextType) : contentTypeFor(url.path()), device);
}

// A page of the program's own in place of the web engine's error, which names neither the page nor
// the folder.
void CatalogueSchemeHandler::replyMissingPage(QWebEngineUrlRequestJob* job) const
{
    const QString name = job->requestUrl().path(QUrl::FullyDecoded).mid(1);
    replyProgramPage(job, CatalogueFolder::missingPageMessage(addresses_.dataFolder(), name));
}

void CatalogueSchemeHandler::replyProgramPage(QWebEngineUrlRequestJob* job, const QString& html)
{
    // The engine goes on reading after reply() returns, so the buffer belongs to the job and lives
    // as long as it does.
    auto* page = new QBuffer(job);
    page->setData(html.toUtf8());
    job->reply(QByteArrayLiteral("text/html; charset=utf-8"), page);
}

Expected<SystemFile, std::error_code> CatalogueSchemeHandler::open(const QUrl& url) const
{
    const std::vector<std::string> names = CatalogueAddress::fileNamesFor(url);
    if (names.empty()) {
        return std::make_error_code(std::errc::no_such_file_or_directory);
    }
    const std::string folder = systemPathOf(addresses_.dataFolder());
    // An earlier search's page, by the number its address gives; no other file.
    if (asksForKeptResult(url)) {
        // An unreadable number and kept results that cannot be opened both count as missing, so
        // requestStarted() answers with the page for results no longer kept. Reading does not ask
        // for the folder to be created.
        const std::optional<unsigned> number = keptResultNumber(url);
        auto kept = KeptResults::forCatalogue(folder, SystemFolder::Missing::Fail);
        if (!number || !kept) {
            return std::make_error_code(std::errc::no_such_file_or_directory);
        }
        return kept->open(*number);
    }
    for (std::size_t i = 0;; ++i) {
        Expected<SystemFile, std::error_code> file = openNamed(folder, names[i]);
        // Only a missing file leads on to the next name. With names a and b, b is tried when a is
        // missing, and its outcome is returned whatever it is; if a fails otherwise, b is not
        // tried. The list is not empty here, so names[0] exists and the loop ends.
        if (file || file.failure() != std::errc::no_such_file_or_directory || i + 1 == names.size()) {
            return file;
        }
    }
}

Expected<SystemFile, std::error_code> CatalogueSchemeHandler::openNamed(const std::string& dataFolder,
                                                                        const std::string& name) const
{
    // A failure to find either folder is passed on unchanged, so a missing one still lets open()
    // try its next name.
    if (name == SearchRun::kResultPage) {
        const auto folder = ResultFolder::forReading(dataFolder, name);
        if (!folder) {
            return folder.failure();
        }
        return SystemFile::openInside(folder->folder(), name);
    }
    const auto folder = SystemFolder::open(dataFolder);
    if (!folder) {
        return folder.failure();
    }
    return SystemFile::openInside(*folder, name);
}

// An earlier search's page keeps its number.
QUrl CatalogueSchemeHandler::plainTextUrl(const QUrl& url)
{
    QUrl plain = url.adjusted(QUrl::RemoveFragment);
    // Starts empty, so other items are dropped and `view` never appears twice: "?x=1" becomes
    // "?view=text", and a result page's "?search=3&x=1" becomes "?search=3&view=text".
    QUrlQuery query;
    if (const std::optional<unsigned> number = keptResultNumber(url)) {
        query = QUrlQuery(keptResultUrl(*number));
    }
    query.addQueryItem(kViewItem, kPlainTextView);
    plain.setQuery(query);
    return plain;
}

QByteArray CatalogueSchemeHandler::contentTypeFor(const QString& fileName)
{
    // Only what follows the last dot counts, in either case: "list.old.HTM" is HTML, while
    // "readme" gets the unknown type.
    const QString extension = QFileInfo(fileName).suffix();
    for (const ContentType& known : kContentTypes) {
        if (extension.compare(QLatin1String(known.extension), Qt::CaseInsensitive) == 0) {
            return QByteArray(known.type);
        }
    }
    return QByteArray(kUnknownContentType);
}

} // namespace morvane
