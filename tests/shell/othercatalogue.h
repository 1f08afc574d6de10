#pragma once

#include "tests/support/tempcatalogue.h"

#include <QString>

namespace morvane::testkit {

// Another catalogue beside the test catalogue, whose start page shows a page of its own in its
// content frame, under the same addresses as the test catalogue's.
struct OtherCatalogue {
    OtherCatalogue()
    {
        files.write("morvane.html", TempCatalogue::crlf({
                                        "<HTML><HEAD><TITLE>Other</TITLE></HEAD>",
                                        "<FRAMESET COLS=\"184,*\">",
                                        "<FRAME SRC=\"nav.html\" NAME=\"navFrame\">",
                                        "<FRAME SRC=\"other.html\" NAME=\"mainFrame\">",
                                        "</FRAMESET></HTML>",
                                    }));
        files.write("nav.html", TempCatalogue::crlf({"<HTML><BODY>Letters</BODY></HTML>"}));
        files.write("other.html", TempCatalogue::crlf({"<HTML><BODY><P>The other catalogue</P></BODY></HTML>"}));
        for (const char* list : {"bandfilelist.txt", "mainfilelist.txt", "compfilelist.txt"}) {
            files.write(list, TempCatalogue::crlf({"other.html"}));
        }
    }

    QString folder() const { return QString::fromStdString(files.folder()); }

    TempCatalogue files;
};

} // namespace morvane::testkit
