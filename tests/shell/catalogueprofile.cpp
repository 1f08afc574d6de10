#include "tests/shell/catalogueprofile.h"

namespace morvane::testing {

CatalogueProfile::CatalogueProfile()
    : profile_(std::make_unique<QWebEngineProfile>())
{
    profile_->installUrlSchemeHandler(CatalogueAddress::kScheme, &replies);
}

} // namespace morvane::testing
