/*
 * Writes a small set of pages into a temporary folder and names them in two ways: by path on disk,
 * which depends on the folder, and by the address the web view shows, which does not. The
 * constructor writes the pages, so they are there as soon as the object is; write() can add others
 * later.
 */
#include "tests/shell/testcatalogue.h"

#include <QFile>

namespace morvane::testkit {

TestCatalogue::TestCatalogue()
{
    files_.write("morvane.html", TempCatalogue::crlf({
                                     "<HTML><HEAD><TITLE>Morvane</TITLE></HEAD>",
                                     "<FRAMESET COLS=\"184,*\">",
                                     "<FRAME SRC=\"nav.html\" NAME=\"navFrame\">",
                                     "<FRAME SRC=\"welcome.html\" NAME=\"mainFrame\">",
                                     "</FRAMESET></HTML>",
                                 }));
    // Tests find these links by their ids. Both have mainFrame as their target, so a plain click
    // leaves the frameset in place.
    files_.write("nav.html", TempCatalogue::crlf({
                                 "<HTML><BODY>",
                                 "<A id=\"result\" href=\"result.html\" target=\"mainFrame\">Result</A>",
                                 "<A id=\"section\" href=\"welcome.html#later\" target=\"mainFrame\">Later</A>",
                                 "</BODY></HTML>",
                             }));
    // The block of 3000 pixels pushes the anchor far down, so that going to #later has to scroll.
    files_.write(
        "welcome.html",
        TempCatalogue::crlf({
            "<HTML><BODY><P>Welcome</P><DIV style=\"height: 3000px\"></DIV><A name=\"later\">Later</A></BODY></HTML>",
        }));
    files_.write("a.html", TempCatalogue::crlf({"<HTML><BODY><P>Page A</P></BODY></HTML>"}));
    files_.write("b.html", TempCatalogue::crlf({"<HTML><BODY><P>Page B</P></BODY></HTML>"}));
    files_.write("result.html", TempCatalogue::crlf({"<HTML><BODY><P>Result one</P></BODY></HTML>"}));
    // Too short for the web engine to guess its encoding from the text.
    files_.write("latin.html", "<HTML><BODY>\xE9\xF6\xF1</BODY></HTML>\r\n");
}

QString TestCatalogue::folder() const
{
    // Turns the bytes of a file name into text by the system's encoding for file names.
    return QFile::decodeName(QByteArray::fromStdString(files_.folder()));
}

QString TestCatalogue::path(const char* name) const
{
    return folder() + QLatin1Char('/') + QLatin1String(name);
}

QString TestCatalogue::url(const char* name)
{
    return QStringLiteral("morvane://catalogue/") + QLatin1String(name);
}

QString TestCatalogue::keptResultUrl(int search)
{
    return url("result.html") + QStringLiteral("?search=") + QString::number(search);
}

void TestCatalogue::write(const char* name, const std::string& bytes) const
{
    files_.write(name, bytes);
}

} // namespace morvane::testkit
