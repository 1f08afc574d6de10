#pragma once

#include "tests/support/tempcatalogue.h"

#include <QString>

namespace morvane::testkit {

// A copy of the catalogue the build bundles, so a search can write its result page.
class BundledCatalogue final {
public:
    BundledCatalogue();

    QString folder() const;
    const TempCatalogue& files() const { return copy_; }

    // The first text in `page` that `pattern` captures.
    QString firstMatch(const char* page, const char* pattern) const;

    // The bundled catalogue itself, as the build left it.
    static std::string original();

private:
    TempCatalogue copy_;
};

} // namespace morvane::testkit
