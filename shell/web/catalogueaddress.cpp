/*
 * Turns addresses into catalogue URLs, and catalogue URLs back into the names a file may be stored
 * under. urlFor() tries an address first as a name relative to the data folder, then as a local
 * path inside it, and otherwise gives back what QUrl makes of it. The inside test compares plain
 * text with dataFolder_, so both sides must have gone through cleanAbsolutePath().
 */
#include "shell/web/catalogueaddress.h"

#include "engine/files/resultfolder.h"
#include "engine/run/searchrun.h"
#include "engine/text/windows1252.h"
#include "ui/enginestrings.h"

#include <QDir>
#include <QFileInfo>

namespace morvane {
namespace {

QString cleanAbsolutePath(const QString& path)
{
    return QDir::cleanPath(QFileInfo(path).absoluteFilePath());
}

bool isUtf8(std::string_view text)
{
    // The loop has no step of its own: it relies on decodeUtf8At() to move the position past each
    // character. Empty text counts as UTF-8.
    for (std::size_t position = 0; position < text.size();) {
        if (!decodeUtf8At(text, position)) {
            return false;
        }
    }
    return true;
}

// Valid UTF-8 as Windows-1252, where the code page has every character; anything else is taken for
// Windows-1252 and given as UTF-8.
std::optional<std::string> otherEncodingOf(const std::string& name)
{
    if (isUtf8(name)) {
        return encodeWindows1252(name);
    }
    return decodeWindows1252(name);
}

QString resultPageName()
{
    return QLatin1String(SearchRun::kResultPage.data(), static_cast<qsizetype>(SearchRun::kResultPage.size()));
}

// The reader's own copy of the result page; the engine names folders in the file system's encoding.
std::optional<QString> readersResultPageFor(const QString& dataFolder)
{
    const std::optional<std::string> folder = readerResultFolder(systemPathOf(dataFolder));
    if (!folder) {
        return std::nullopt;
    }
    return cleanAbsolutePath(pathFromSystem(*folder) + u'/' + resultPageName());
}

QUrl catalogueUrl(const QString& name, const QString& fragment)
{
    QUrl url;
    url.setScheme(QLatin1String(CatalogueAddress::kScheme));
    url.setHost(QLatin1String(CatalogueAddress::kHost));
    // DecodedMode takes a percent sign in a file name as itself: "a%20b.html" is written as
    // "a%2520b.html" and comes back unchanged from fileNamesFor().
    url.setPath(QLatin1Char('/') + name, QUrl::DecodedMode);
    url.setFragment(fragment, QUrl::DecodedMode);
    return url;
}

bool isPageName(const QString& name)
{
    return name.endsWith(QLatin1String(".html"), Qt::CaseInsensitive)
        || name.endsWith(QLatin1String(".htm"), Qt::CaseInsensitive);
}

} // namespace

CatalogueAddress::CatalogueAddress(const QString& dataFolder)
    : dataFolder_(cleanAbsolutePath(dataFolder))
{
}

QString CatalogueAddress::realDataFolder() const
{
    const QString real = QFileInfo(dataFolder_).canonicalFilePath();
    return real.isEmpty() ? dataFolder_ : real;
}

QUrl CatalogueAddress::urlFor(const QString& address) const
{
    const QUrl relative(address.trimmed());
    // This has to come before fromUserInput(), which would make a web address of a bare
    // "index_c.html".
    if (const std::optional<QString> name = catalogueNameIn(relative)) {
        return catalogueUrl(*name, relative.fragment(QUrl::FullyDecoded));
    }
    const QUrl typed = QUrl::fromUserInput(address);
    if (!typed.isLocalFile()) {
        return typed;
    }
    if (const std::optional<QString> inside = relativePathInside(cleanAbsolutePath(typed.toLocalFile()))) {
        return catalogueUrl(*inside, typed.fragment(QUrl::FullyDecoded));
    }
    return typed;
}

bool CatalogueAddress::isCatalogueUrl(const QUrl& url)
{
    return url.scheme() == QLatin1String(kScheme) && url.host() == QLatin1String(kHost);
}

std::vector<std::string> CatalogueAddress::fileNamesFor(const QUrl& url)
{
    if (!isCatalogueUrl(url)) {
        return {};
    }
    // The encoded path is pure ASCII, so toLatin1() loses nothing, and decoding it to bytes keeps
    // a lone %FC as the byte FC, which a QString could not hold as such.
    std::string name = QByteArray::fromPercentEncoding(url.path(QUrl::FullyEncoded).toLatin1()).toStdString();
    // A path of slashes alone is erased whole, as find_first_not_of() then gives npos.
    name.erase(0, name.find_first_not_of('/'));
    if (name.empty()) {
        return {};
    }
    std::vector<std::string> names{name};
    const std::optional<std::string> other = otherEncodingOf(name);
    // "/%C3%BC.html" gives the bytes C3 BC first and FC second; "/%FC.html" gives them the other
    // way round. A plain ASCII name is the same in both encodings and is listed once.
    if (other && *other != name) {
        names.push_back(*other);
    }
    return names;
}

std::optional<QString> CatalogueAddress::catalogueNameIn(const QUrl& typed) const
{
    if (!typed.isValid() || !typed.scheme().isEmpty() || !typed.host().isEmpty() || typed.path().isEmpty()
        || typed.path().startsWith(QLatin1Char('/')) || typed.path().startsWith(QLatin1Char('~'))) {
        return std::nullopt;
    }
    const QString name = QDir::cleanPath(typed.path());
    // cleanPath() has already moved any climb to the front, so "comps/../../x" arrives here as
    // "../x".
    if (name == QLatin1String("..") || name.startsWith(QLatin1String("../"))) {
        return std::nullopt;
    }
    const QString first = name.section(QLatin1Char('/'), 0, 0);
    // Only a name of a single part passes by its ending; "example.com/a.html" needs an entry
    // "example.com" in the data folder, or it stays a web address.
    const bool pageName = first == name && isPageName(name);
    if (!pageName && !QFileInfo::exists(dataFolder_ + QLatin1Char('/') + first)) {
        return std::nullopt;
    }
    return name;
}

std::optional<QString> CatalogueAddress::relativePathInside(const QString& absolutePath) const
{
    // Asked each time, as the scheme handler asks each time it serves the page.
    if (absolutePath == readersResultPageFor(dataFolder_)) {
        return resultPageName();
    }
    // The closing slash keeps a neighbour out: with the data folder "/data/cat", the path
    // "/data/cat2/x.html" does not match.
    const QString prefix = dataFolder_ + QLatin1Char('/');
    if (!absolutePath.startsWith(prefix) || absolutePath.size() == prefix.size()) {
        return std::nullopt;
    }
    return absolutePath.mid(prefix.size());
}

} // namespace morvane
