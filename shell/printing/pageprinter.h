#pragma once

#include <QObject>
#include <QPageLayout>
#include <QPointer>
#include <QPrintDialog>
#include <QPrinter>
#include <QString>
#include <QUrl>

#include <functional>

class QWebEngineView;
class QPagedPaintDevice;
class QWidget;

namespace morvane {

class CataloguePage;
struct DocumentCopy;

// Prints the document the reader reads (the page shown in the content frame, or the frame they last
// clicked in; the page itself when it has no frames) whole, over as many sheets as it takes. The
// document is copied as it stands, a result list the reader sorted included, into a page of the
// printer's own that no one sees, and printed from there: printing the frameset would give the part
// of each frame the window shows. A printer that writes a PDF file gets the page as the web engine
// lays it out for paper, its text kept as text; any other printer gets the same pages drawn. Every
// page carries running heads, as a browser prints them: the title and the date at its top, the
// address and its number among the pages at its foot.
class PagePrinter final : public QObject {
    Q_OBJECT

public:
    // `page` must outlive the printer, whose copy is drawn in a hidden view inside `window`.
    PagePrinter(CataloguePage* page, QWidget* window);

    // Opens the system print dialog, modal to the window, once the document is copied; accepting it
    // prints there. A PDF file is proposed under the document's title in the reader's documents
    // folder, or the home folder where there is none. While a dialog is open or a page is being printed, nothing more
    // is started.
    void openPrintDialog();
    // Prints on `printer`, which must stay until finished() comes.
    void print(QPrinter& printer);

    // Whether a print is under way: its dialog open, or the document being copied or printed.
    bool isBusy() const { return working_ || dialog_; }

    // The document at `page` (a search's result page) is printed under `title`, in place of its own.
    void nameResult(const QUrl& page, const QString& title);

    // `title` made a file name that any system takes, with the ending ".pdf".
    static QString pdfFileNameFor(const QString& title);

    // Draws the pages of the PDF document `pdf`, laid out on whole sheets of the device's size, one
    // a sheet, as a printer that takes no PDF is given them; false where they could not be drawn.
    static bool drawPages(const QByteArray& pdf, QPagedPaintDevice& device);

signals:
    void finished(bool success);

private:
    void copyReadDocument(const std::function<void()>& then);
    void loadCopy(const DocumentCopy& document);
    void handleCopyLoaded(bool loaded);
    void openDialog();
    QString proposedPdfPath() const;
    void printCopy(QPrinter& printer);
    void handleCopyPrinted(const QByteArray& pdf, QPrinter& printer, const QPageLayout& layout);
    void end(bool success);

    CataloguePage* page_;
    QWidget* window_;
    QWebEngineView* copyView_;
    CataloguePage* copy_;
    // Kept for the whole run, so the next print starts from the reader's last choices.
    QPrinter printer_;
    QPointer<QPrintDialog> dialog_;
    QString title_;
    QString address_;
    QUrl resultPage_;
    QString resultTitle_;
    std::function<void()> afterCopy_;
    bool working_ = false;
};

} // namespace morvane
