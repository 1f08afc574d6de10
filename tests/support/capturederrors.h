#pragma once

#include "tests/support/tempcatalogue.h"

#include <string>

namespace morvane::testkit {

// What the program writes to its standard error while one of these lives.
class CapturedErrors final {
public:
    CapturedErrors();
    ~CapturedErrors();
    CapturedErrors(const CapturedErrors&) = delete;
    CapturedErrors& operator=(const CapturedErrors&) = delete;

    // What was written, from now on to the standard error as before.
    std::string text();

private:
    void restore();

    TempCatalogue files_;
    std::string path_ = files_.path("errors");
    int saved_;
};

} // namespace morvane::testkit
