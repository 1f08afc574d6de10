/*
 * Ties a web engine profile to the catalogue in two layers: a handler and an interceptor for its
 * requests, and settings that narrow what its pages may reach.
 */
#include "shell/web/profilesetup.h"

#include "shell/web/catalogueaddress.h"
#include "shell/web/cataloguerequestinterceptor.h"

#include <QWebEngineProfile>
#include <QWebEngineSettings>

namespace morvane {

void setUpCatalogueProfile(QWebEngineProfile& profile, QWebEngineUrlSchemeHandler& catalogue)
{
    profile.installUrlSchemeHandler(CatalogueAddress::kScheme, &catalogue);
    // The profile does not own its interceptor; as its child, the interceptor goes with it.
    profile.setUrlRequestInterceptor(new CatalogueRequestInterceptor(&profile));
    // These are the profile's defaults, which its pages inherit unless a page's own settings
    // override them.
    QWebEngineSettings* settings = profile.settings();
    settings->setAttribute(QWebEngineSettings::LocalContentCanAccessFileUrls, false);
    settings->setAttribute(QWebEngineSettings::LocalContentCanAccessRemoteUrls, false);
    settings->setAttribute(QWebEngineSettings::AllowRunningInsecureContent, false);
    settings->setUnknownUrlSchemePolicy(QWebEngineSettings::DisallowUnknownUrlSchemes);
}

} // namespace morvane
