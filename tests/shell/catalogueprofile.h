#pragma once

#include "shell/web/catalogueaddress.h"
#include "tests/shell/heldreplyhandler.h"
#include "tests/shell/testcatalogue.h"

#include <QWebEngineProfile>

#include <memory>

namespace morvane::testkit {

// A test catalogue served to a web profile of its own, set up as the program sets up its own, with
// replies the test can hold. Declare it
// before every view or page made from it: the pages must be gone before the profile is.
class CatalogueProfile final {
public:
    CatalogueProfile();

    TestCatalogue catalogue;
    CatalogueAddress addresses{catalogue.folder()};
    HeldReplyHandler replies{addresses};
    QWebEngineProfile& profile() { return *profile_; }

private:
    std::unique_ptr<QWebEngineProfile> profile_;
};

} // namespace morvane::testkit
