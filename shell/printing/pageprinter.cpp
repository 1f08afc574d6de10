#include "shell/printing/pageprinter.h"

#include "shell/printing/runningheads.h"
#include "shell/productname.h"
#include "shell/web/cataloguepage.h"

#include <QBuffer>
#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QPageRanges>
#include <QPainter>
#include <QPdfDocument>
#include <QRegularExpression>
#include <QSaveFile>
#include <QStandardPaths>
#include <QWebEngineSettings>
#include <QWebEngineView>

#include <algorithm>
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

// The margins hold the running heads: at least this much above and below the page's text, in points.
constexpr double kLeastHeadRoom = 28;

QPageLayout withRoomForTheHeads(QPageLayout layout)
{
    layout.setUnits(QPageLayout::Point);
    const QMarginsF margins = layout.margins();
    layout.setMargins(QMarginsF(margins.left(), std::max(margins.top(), kLeastHeadRoom), margins.right(),
                                std::max(margins.bottom(), kLeastHeadRoom)));
    return layout;
}

// Written as any file the reader makes is, under the reader's umask; a file there keeps its mode.
bool writePdfFile(const QByteArray& pdf, const QString& path)
{
    QSaveFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(pdf) == pdf.size() && file.commit();
}

// The finest a page is drawn for a printer, in dots per inch: finer only takes more memory.
constexpr int kFinestDrawing = 300;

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

bool PagePrinter::drawPages(const QByteArray& pdf, QPagedPaintDevice& device)
{
    QBuffer bytes;
    bytes.setData(pdf);
    bytes.open(QIODevice::ReadOnly);
    QPdfDocument document;
    document.load(&bytes);
    QPainter painter;
    if (document.status() != QPdfDocument::Status::Ready || document.pageCount() == 0 || !painter.begin(&device)) {
        return false;
    }
    // The painter starts inside the device's margins; the web engine laid the page out on the whole sheet.
    const int resolution = device.logicalDpiX();
    const QPageLayout layout = device.pageLayout();
    const QRect sheet = layout.fullRectPixels(resolution).translated(-layout.paintRectPixels(resolution).topLeft());
    const double fineness = std::min(1.0, static_cast<double>(kFinestDrawing) / resolution);
    for (int page = 0; page < document.pageCount(); ++page) {
        if (page > 0 && !device.newPage()) {
            return false;
        }
        painter.drawImage(sheet, document.render(page, (QSizeF(sheet.size()) * fineness).toSize()));
    }
    return painter.end();
}

void PagePrinter::nameResult(const QUrl& page, const QString& title)
{
    resultPage_ = page;
    resultTitle_ = title;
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
    const QUrl address = document.page.address;
    title_ = document.page.title.isEmpty() ? QFileInfo(address.path()).completeBaseName() : document.page.title;
    if (!resultTitle_.isEmpty() && address.adjusted(QUrl::RemoveFragment) == resultPage_) {
        title_ = resultTitle_;
    }
    address_ = address.toString();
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
    // A home made afresh has no documents folder yet, and the dialog takes no file in a folder that
    // is not there.
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    const QString folder = !documents.isEmpty() && QFileInfo(documents).isDir() ? documents : QDir::homePath();
    return QDir(folder).filePath(pdfFileNameFor(title_));
}

void PagePrinter::printCopy(QPrinter& printer)
{
    // The whole document, so that the pages chosen keep their numbers among all of them.
    const QPageLayout layout = withRoomForTheHeads(printer.pageLayout());
    copy_->printToPdf(
        [printer = QPointer<PagePrinter>(this), &target = printer, layout](const QByteArray& pdf) {
            if (printer) {
                printer->handleCopyPrinted(pdf, target, layout);
            }
        },
        layout);
}

void PagePrinter::handleCopyPrinted(const QByteArray& pdf, QPrinter& printer, const QPageLayout& layout)
{
    if (pdf.isEmpty()) {
        end(false);
        return;
    }
    const QPageRanges chosen = printer.pageRanges();
    const RunningHeads heads{title_, address_, QDate::currentDate().toString(Qt::ISODate)};
    // A document the heads cannot be added to is printed whole without them, rather than not at all.
    const QByteArray pages = withRunningHeads(pdf, heads, layout.margins(QPageLayout::Point), [&chosen](int page) {
                                 return chosen.isEmpty() || chosen.contains(page);
                             }).value_or(pdf);
    end(writesPdfFile(printer) ? writePdfFile(pages, printer.outputFileName()) : drawPages(pages, printer));
}

void PagePrinter::end(bool success)
{
    working_ = false;
    emit finished(success);
}

} // namespace morvane
