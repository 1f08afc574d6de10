/*
 * Checks, address by address, which requests the interceptor lets a page make, without starting a
 * web engine.
 */
#include "shell/web/cataloguerequestinterceptor.h"

#include <QUrl>

#include <gtest/gtest.h>

namespace morvane {
namespace {

TEST(CatalogueRequestInterceptor, letsThroughTheCatalogueAndWhatAPageMakesForItself_only)
{
    // A blob URL carries its maker's origin, here the catalogue's, after the "blob:". The last
    // row's scheme merely begins with the catalogue's, so the scheme has to match as a whole.
    const struct {
        const char* url;
        bool allowed;
    } cases[] = {
        {"morvane://catalogue/morvane.html", true},
        {"morvane://catalogue/comps/list.html?x#y", true},
        {"data:text/plain,hello", true},
        {"blob:morvane://catalogue/6c1e2f0a-0b1c-4d2e-9f3a-5b6c7d8e9f00", true},
        {"http://127.0.0.1:8080/", false},
        {"https://example.org/", false},
        {"ws://127.0.0.1:8080/", false},
        {"wss://example.org/", false},
        {"file:///etc/passwd", false},
        {"ftp://example.org/file", false},
        {"qrc:/shell/pictures/back.png", false},
        {"chrome://gpu", false},
        {"MORVANE-other://catalogue/a.html", false},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.url);
        EXPECT_EQ(CatalogueRequestInterceptor::allows(QUrl(QLatin1String(row.url))), row.allowed);
    }
}

} // namespace
} // namespace morvane
