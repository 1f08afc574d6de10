#include "shell/pageprinter.h"

#include <QPrintDialog>
#include <QWebEngineView>

namespace morvane {
namespace {

bool writesPdfFile(const QPrinter& printer)
{
    return printer.outputFormat() == QPrinter::PdfFormat && !printer.outputFileName().isEmpty();
}

} // namespace

PagePrinter::PagePrinter(QWebEngineView* view, QObject* parent)
    : QObject(parent)
    , view_(view)
{
    connect(view_, &QWebEngineView::printFinished, this, &PagePrinter::end);
    connect(view_, &QWebEngineView::pdfPrintingFinished, this, [this](const QString&, bool success) { end(success); });
}

void PagePrinter::openPrintDialog(QWidget* window)
{
    if (dialog_) {
        dialog_->raise();
        dialog_->activateWindow();
        return;
    }
    if (printing_) {
        return;
    }
    auto* dialog = new QPrintDialog(&printer_, window);
    dialog->setObjectName(QStringLiteral("dlgPrint"));
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    connect(dialog, &QDialog::accepted, this, [this] { print(printer_); });
    dialog_ = dialog;
    dialog->open();
}

void PagePrinter::print(QPrinter& printer)
{
    if (printing_) {
        return;
    }
    printing_ = true;
    if (writesPdfFile(printer)) {
        view_->printToPdf(printer.outputFileName(), printer.pageLayout(), printer.pageRanges());
    } else {
        view_->print(&printer);
    }
}

void PagePrinter::end(bool success)
{
    printing_ = false;
    emit finished(success);
}

} // namespace morvane
