#include "shell/pageprinter.h"

#include "shell/cataloguepage.h"
#include "shell/productname.h"

#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QWebEngineSettings>
#include <QWebEngineView>

#include <utility>

namespace morvane {
namespace {

// The web engine takes a document handed to it as text up to this size, written out as a data
// address; a larger one is loaded from its own address, as its file holds it.
constexpr qsizetype kLargestCopy = 2 * 1024 * 1024;

bool writesPdfFile(const QPrinter& printer)
{
    return printer.outputFormat() == QPrinter::PdfFormat && !printer.outputFileName().isEmpty();
}

bool fitsAsText(const QString& html)
{
    return html.toUtf8().toPercentEncoding().size() + 64 <= kLargestCopy;
}

// The name the print dialog's field for a PDF file carries.
const QString kFileNameField = QStringLiteral("filename");

// Longer names are cut, so that the folder and the ending still fit a path.
constexpr qsizetype kLongestName = 120;

} // namespace

PagePrinter::PagePrinter(CataloguePage* page, QWidget* window)
    : QObject(window),
      page_(page),
      window_(window),
      copyView_(new QWebEngineView(window)),
      copy_(new CataloguePage(page->profile(), copyView_))
{
    copyView_->setObjectName(QStringLiteral("brwPrintCopy"));
    copyView_->hide();
    // The copy is printed as it stands: its scripts ran in the page it was copied from.
    copy_->settings()->setAttribute(QWebEngineSettings::JavascriptEnabled, false);
    copy_->settings()->setDefaultTextEncoding(QStringLiteral("windows-1252"));
    copyView_->setPage(copy_);
    connect(copy_, &QWebEnginePage::loadFinished, this, &PagePrinter::handleCopyLoaded);
    connect(copyView_, &QWebEngineView::printFinished, this, &PagePrinter::end);
    connect(copy_, &QWebEnginePage::pdfPrintingFinished, this, [this](const QString&, bool success) { end(success); });
}

void PagePrinter::openPrintDialog()
{
    if (dialog_) {
        dialog_->raise();
        dialog_->activateWindow();
        return;
    }
    if (working_) {
        return;
    }
    working_ = true;
    copyReadDocument([this] { openDialog(); });
}

void PagePrinter::print(QPrinter& printer)
{
    if (working_) {
        return;
    }
    working_ = true;
    copyReadDocument([this, &printer] { printCopy(printer); });
}

QString PagePrinter::pdfFileNameFor(const QString& title)
{
    // What one system or another refuses in a name, or reads as a path, becomes a space.
    static const QRegularExpression refused(QStringLiteral("[\\x00-\\x1F\\x7F/\\\\:*?\"<>|]"));
    QString name = QString(title).replace(refused, QStringLiteral(" ")).simplified();
    // A leading dot would hide the file.
    while (name.startsWith(QLatin1Char('.'))) {
        name = name.mid(1).trimmed();
    }
    name = name.left(kLongestName).trimmed();
    if (name.isEmpty()) {
        name = productName();
    }
    return name + QStringLiteral(".pdf");
}

void PagePrinter::copyReadDocument(const std::function<void()>& then)
{
    page_->copyReadDocument([printer = QPointer<PagePrinter>(this), then](const std::optional<DocumentCopy>& document) {
        if (!printer) {
            return;
        }
        if (!document) {
            printer->end(false);
            return;
        }
        printer->afterCopy_ = then;
        printer->loadCopy(*document);
    });
}

void PagePrinter::loadCopy(const DocumentCopy& document)
{
    title_ = document.page.title.isEmpty() ? QFileInfo(document.page.address.path()).completeBaseName()
                                           : document.page.title;
    if (fitsAsText(document.html)) {
        copy_->setHtml(document.html, document.page.address);
    } else {
        copy_->load(document.page.address);
    }
}

void PagePrinter::handleCopyLoaded(bool loaded)
{
    const std::function<void()> then = std::exchange(afterCopy_, {});
    if (!then) {
        return;
    }
    if (loaded) {
        then();
    } else {
        end(false);
    }
}

void PagePrinter::openDialog()
{
    printer_.setDocName(title_);
    auto* dialog = new QPrintDialog(&printer_, window_);
    dialog->setObjectName(QStringLiteral("dlgPrint"));
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    // The dialog's own proposal is print.pdf in the working folder.
    if (auto* fileName = dialog->findChild<QLineEdit*>(kFileNameField)) {
        fileName->setText(proposedPdfPath());
    }
    connect(dialog, &QDialog::accepted, this, [this] { printCopy(printer_); });
    connect(dialog, &QDialog::rejected, this, [this] { working_ = false; });
    dialog_ = dialog;
    dialog->open();
}

QString PagePrinter::proposedPdfPath() const
{
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    const QString folder = documents.isEmpty() ? QDir::homePath() : documents;
    return QDir(folder).filePath(pdfFileNameFor(title_));
}

void PagePrinter::printCopy(QPrinter& printer)
{
    if (writesPdfFile(printer)) {
        copy_->printToPdf(printer.outputFileName(), printer.pageLayout(), printer.pageRanges());
    } else {
        copyView_->print(&printer);
    }
}

void PagePrinter::end(bool success)
{
    working_ = false;
    emit finished(success);
}

} // namespace morvane
