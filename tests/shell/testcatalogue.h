#pragma once

#include "tests/support/tempcatalogue.h"

#include <QString>

namespace morvane::testkit {

// A small catalogue for the windows: the start page is a frameset with the frames "navFrame" and
// "mainFrame"; beside it plain pages, a result page and a page of accented Windows-1252 text.
class TestCatalogue final {
public:
    TestCatalogue();

    QString folder() const;
    // The file's path in the data folder, and the address the web view shows for it.
    QString path(const char* name) const;
    static QString url(const char* name);
    // The address of the result page of the test's `search`th search, kept among the reader's
    // files.
    static QString keptResultUrl(int search);

    void write(const char* name, const std::string& bytes) const;

private:
    TempCatalogue files_;
};

} // namespace morvane::testkit
