/*
 * Translates between the addresses a reader or the program writes and the ones the web view loads.
 * urlFor compares cleaned path text to turn a file inside the data folder into a catalogue URL,
 * while fileFor goes the other way and asks the disk. Both measure against dataFolder_, which the
 * constructor makes absolute.
 */
#include "shell/catalogueaddress.h"

#include <QDir>
#include <QFileInfo>

namespace morvane {
namespace {

QString cleanAbsolutePath(const QString& path)
{
    return QDir::cleanPath(QFileInfo(path).absoluteFilePath());
}

bool isCatalogueUrl(const QUrl& url)
{
    return url.scheme() == QLatin1String(CatalogueAddress::kScheme)
        && url.host() == QLatin1String(CatalogueAddress::kHost);
}

} // namespace

CatalogueAddress::CatalogueAddress(const QString& dataFolder)
    : dataFolder_(cleanAbsolutePath(dataFolder))
{
}

QUrl CatalogueAddress::urlFor(const QString& address) const
{
    const QUrl typed = QUrl::fromUserInput(address);
    if (!typed.isLocalFile()) {
        return typed;
    }
    const std::optional<QString> relative = relativePathInside(cleanAbsolutePath(typed.toLocalFile()));
    if (!relative) {
        return typed;
    }
    QUrl url;
    url.setScheme(QLatin1String(kScheme));
    url.setHost(QLatin1String(kHost));
    url.setPath(QLatin1Char('/') + *relative, QUrl::DecodedMode);
    url.setFragment(typed.fragment(QUrl::FullyDecoded), QUrl::DecodedMode);
    return url;
}

std::optional<QString> CatalogueAddress::fileFor(const QUrl& url) const
{
    if (!isCatalogueUrl(url)) {
        return std::nullopt;
    }
    // The URL comes from the pages, so it is outside input: the file is judged by where it really
    // is, after every "..", link and doubled separator has been resolved.
    const QString folder = QFileInfo(dataFolder_).canonicalFilePath();
    const QFileInfo file(dataFolder_ + url.path(QUrl::FullyDecoded));
    const QString real = file.canonicalFilePath();
    // canonicalFilePath is empty for a path that does not exist. The added separator keeps a
    // neighbour such as /srv/cat2 from passing for /srv/cat.
    if (folder.isEmpty() || real.isEmpty() || !file.isFile() || !real.startsWith(folder + QLatin1Char('/'))) {
        return std::nullopt;
    }
    return real;
}

std::optional<QString> CatalogueAddress::relativePathInside(const QString& absolutePath) const
{
    const QString prefix = dataFolder_ + QLatin1Char('/');
    if (!absolutePath.startsWith(prefix) || absolutePath.size() == prefix.size()) {
        return std::nullopt;
    }
    return absolutePath.mid(prefix.size());
}

} // namespace morvane
