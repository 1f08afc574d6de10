#pragma once

#include "tests/support/dialoglook.h"

#include <QString>
#include <QStringList>

#include <ostream>
#include <string>

namespace morvane {
class SearchDialog;
}

namespace morvane::testkit {

// Everything the reader can read off the Search dialog: its look, the texts beside the progress
// bar (kept while hidden), the search box with its recent searches, and the scope chosen.
struct DialogView {
    DialogLook look;
    QString percent;
    QString matches;
    QString boxText;
    QStringList recentSearches;
    int option = 0; // position of the checked scope option, -1 when none is checked

    friend bool operator==(const DialogView&, const DialogView&) = default;
};

void PrintTo(const DialogView& view, std::ostream* out);

DialogView viewOf(const SearchDialog& dialog);

// The scope options from top to bottom, one for each row of the scope table.
int scopeOptionCount();
std::string scopeOptionName(int option);
// The scope of an option as the summary of its result page names it.
QString scopeCaptionOnThePage(int option);

} // namespace morvane::testkit
