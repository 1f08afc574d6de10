#include "tests/shell/browserwindowtest.h"
#include "tests/shell/qtprinting.h"

#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QPdfDocument>
#include <QPdfSelection>
#include <QPrintDialog>
#include <QPrinter>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace morvane {
namespace {

using testing::BrowserWindowTest;

// The text of every page of the PDF file at `path`, or "" when it cannot be read as a PDF.
QString pdfText(const QString& path)
{
    QPdfDocument document;
    if (document.load(path) != QPdfDocument::Error::None) {
        return {};
    }
    QString text;
    for (int page = 0; page < document.pageCount(); ++page) {
        text += document.getAllText(page).text() + QLatin1Char('\n');
    }
    return text;
}

class PagePrintTest : public BrowserWindowTest {
protected:
    QString pdfPath() const { return output.filePath(QStringLiteral("page.pdf")); }

    QPrintDialog* printDialog() const { return window->findChild<QPrintDialog*>(); }

    // The start page and its two frames, with text in each: the frameset itself has none.
    ::testing::AssertionResult showPageToPrint()
    {
        web.catalogue.write("welcome.html", "<HTML><BODY><P>Welcome to the catalogue</P>"
                                            "<P>Caf\xE9 Orchestra</P></BODY></HTML>\r\n");
        return showOnStartPage();
    }

    QTemporaryDir output;
};

TEST_F(PagePrintTest, printingToAPdfFile_writesThePageShown_withTheTextOfEveryFrame)
{
    ASSERT_TRUE(showPageToPrint());
    QPrinter printer;
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(pdfPath());
    QSignalSpy printed(window.data(), &BrowserWindow::printFinished);
    window->printPage(printer);
    ASSERT_TRUE(testing::received(printed));
    EXPECT_TRUE(printed.at(0).at(0).toBool());

    QFile pdf(pdfPath());
    ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
    EXPECT_TRUE(pdf.read(5) == "%PDF-");
    const QString text = pdfText(pdfPath());
    EXPECT_TRUE(text.contains(QStringLiteral("Welcome to the catalogue"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Caf\u00e9 Orchestra"))) << "in the code page of the catalogue";
    EXPECT_TRUE(text.contains(QStringLiteral("Result"))) << "the navigation frame too: " << text.toStdString();
}

TEST_F(PagePrintTest, ctrlP_opensTheSystemPrintDialog_offeringAPdfFile_andCancellingPrintsNothing)
{
    ASSERT_TRUE(showPageToPrint());
    ASSERT_TRUE(activateWithFocusInThePage());
    QSignalSpy printed(window.data(), &BrowserWindow::printFinished);
    press(Qt::CTRL | Qt::Key_P);
    QPointer<QPrintDialog> dialog = printDialog();
    ASSERT_TRUE(dialog);
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(dialog->windowModality(), Qt::WindowModal);
    auto* printers = dialog->findChild<QComboBox*>(QStringLiteral("printers"));
    ASSERT_NE(printers, nullptr);
    EXPECT_GE(printers->findText(QStringLiteral("PDF"), Qt::MatchContains), 0) << "printing to a PDF file is offered";

    // A second Ctrl+P, from the browser window, brings back the same dialog.
    press(Qt::CTRL | Qt::Key_P);
    EXPECT_EQ(window->findChildren<QPrintDialog*>().size(), 1);

    dialog->reject();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(dialog.isNull());
    EXPECT_TRUE(printed.isEmpty());
    EXPECT_FALSE(QFile::exists(pdfPath()));
}

TEST_F(PagePrintTest, acceptingTheDialogWithAPdfFileChosen_printsThePageThere)
{
    ASSERT_TRUE(showPageToPrint());
    ASSERT_TRUE(activateWithFocusInThePage());
    press(Qt::CTRL | Qt::Key_P);
    QPrintDialog* dialog = printDialog();
    ASSERT_NE(dialog, nullptr);
    auto* printers = dialog->findChild<QComboBox*>(QStringLiteral("printers"));
    auto* fileName = dialog->findChild<QLineEdit*>(QStringLiteral("filename"));
    ASSERT_TRUE(printers != nullptr && fileName != nullptr);
    printers->setCurrentIndex(printers->findText(QStringLiteral("PDF"), Qt::MatchContains));
    fileName->setText(pdfPath());

    QSignalSpy printed(window.data(), &BrowserWindow::printFinished);
    dialog->accept();
    ASSERT_TRUE(testing::received(printed));
    EXPECT_TRUE(printed.at(0).at(0).toBool());
    EXPECT_TRUE(pdfText(pdfPath()).contains(QStringLiteral("Welcome to the catalogue")));
}

} // namespace
} // namespace morvane
