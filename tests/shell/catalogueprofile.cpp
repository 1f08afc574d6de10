/*
 * Creates an off-the-record web profile and sets it up with the replies tests can hold.
 */
#include "tests/shell/catalogueprofile.h"

#include "shell/web/profilesetup.h"

namespace morvane::testkit {

CatalogueProfile::CatalogueProfile()
    : profile_(std::make_unique<QWebEngineProfile>())
{
    setUpCatalogueProfile(*profile_, replies);
}

} // namespace morvane::testkit
