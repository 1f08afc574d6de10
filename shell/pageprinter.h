#pragma once

#include <QObject>
#include <QPointer>
#include <QPrintDialog>
#include <QPrinter>

class QWebEngineView;
class QWidget;

namespace morvane {

// Prints the page a web view shows, its frames included. A printer that writes a PDF file gets the
// page as the web engine lays it out for paper, its text kept as text; any other printer gets the
// same pages drawn.
class PagePrinter final : public QObject {
    Q_OBJECT

public:
    // `view` must outlive the printer.
    explicit PagePrinter(QWebEngineView* view, QObject* parent = nullptr);

    // Opens the system print dialog, modal to `window`; accepting it prints there. While a dialog
    // is open or a page is being printed, nothing more is started.
    void openPrintDialog(QWidget* window);
    // Prints on `printer`, which must stay until finished() comes.
    void print(QPrinter& printer);

signals:
    void finished(bool success);

private:
    void end(bool success);

    QWebEngineView* view_;
    // Kept for the whole run, so the next print starts from the reader's last choices.
    QPrinter printer_;
    QPointer<QPrintDialog> dialog_;
    bool printing_ = false;
};

} // namespace morvane
