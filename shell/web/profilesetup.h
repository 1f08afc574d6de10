#pragma once

class QWebEngineProfile;
class QWebEngineUrlSchemeHandler;

namespace morvane {

// Makes `profile` show the catalogue, served by `catalogue`, and reach nothing else: every request
// outside the catalogue is blocked, pages cannot read local files, and no address of a scheme the
// web engine does not know is handed to the desktop by the engine itself (the page does that, for
// the links the reader clicks). `catalogue` must outlive the profile.
void setUpCatalogueProfile(QWebEngineProfile& profile, QWebEngineUrlSchemeHandler& catalogue);

} // namespace morvane
