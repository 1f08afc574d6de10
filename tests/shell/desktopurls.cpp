/*
 * For as long as the object lives, it is the desktop's handler for seven schemes; a URL opened
 * with one of them lands in open(), which records it before it signals.
 */
#include "tests/shell/desktopurls.h"

#include <QDesktopServices>
#include <QString>

namespace morvane::testkit {
namespace {

const char* const kSchemes[] = {"http", "https", "mailto", "file", "ftp", "tel", "morvane"};

} // namespace

DesktopUrls::DesktopUrls()
{
    for (const char* scheme : kSchemes) {
        QDesktopServices::setUrlHandler(QLatin1String(scheme), this, "open");
    }
}

DesktopUrls::~DesktopUrls()
{
    // Every scheme must be given back here, or Qt would go on calling open() on an object that is
    // gone.
    for (const char* scheme : kSchemes) {
        QDesktopServices::unsetUrlHandler(QLatin1String(scheme));
    }
}

void DesktopUrls::open(const QUrl& url)
{
    opened_.append(url);
    emit urlOpened(url);
}

} // namespace morvane::testkit
