// A page of a stranger's catalogue, shown in the browser window, tries to take the window from the
// reader: to make the address box name an address it made up, to swallow the window's keys, to
// draw markup of its own over the screen, to keep the window busy with dialogs or a script that
// never ends, and to fill standard error.

#include "tests/shell/browserwindowtest.h"

#include "shell/catalogueaddress.h"
#include "tests/shell/testcatalogue.h"
#include "tests/support/tempcatalogue.h"

#include <QComboBox>
#include <QHelpEvent>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QTextDocument>
#include <QToolTip>

#include <gtest/gtest.h>

#include <functional>
#include <utility>

namespace morvane {
namespace {

using testing::BrowserWindowTest;
using testing::kMainFrame;
using testing::TestCatalogue;

class HostileWindowTest : public BrowserWindowTest {
protected:
    // The welcome page, in the frameset's "mainFrame", with `body` in it.
    void writeWelcomePage(const std::string& body) const
    {
        web.catalogue.write("welcome.html", "<HTML><BODY><P>Welcome</P>\r\n" + body + "\r\n</BODY></HTML>\r\n");
    }

    QVariant inMainFrame(const QString& script) const
    {
        return testing::runJs(page(),
                              QStringLiteral("window.frames['mainFrame'].eval(%1)").arg(testing::quoted(script)));
    }
};

TEST_F(HostileWindowTest, aPageLeadingTheTopToAnEmptyPage_leavesTheAddressBoxNamingCataloguePagesOnly)
{
    ASSERT_TRUE(showOnStartPage());
    const QUrl frameset(TestCatalogue::url("morvane.html"));
    QSignalSpy addresses(page(), &QWebEnginePage::urlChanged);
    inMainFrame(QStringLiteral("top.location.href = 'about:blank#http://bank.example/login'; true"));
    ASSERT_TRUE(testing::waitUntil(
        [&] { return !addresses.isEmpty() && view()->url() == frameset && !page()->isBusy(); }, "the top taken back"));
    ASSERT_TRUE(busyTimerStopped());
    EXPECT_EQ(addressBox()->currentText(), frameset.toString());
    for (int i = 0; i < addressBox()->count(); ++i) {
        EXPECT_TRUE(CatalogueAddress::isCatalogueUrl(QUrl(addressBox()->itemText(i))))
            << addressBox()->itemText(i).toStdString();
    }
}

// As a browser's own keys do, the window's come before the page's: a page that cancels every key
// press it is given, while the keyboard is in a text field of it (where the web engine hands the
// page every key first), does not keep one of them from the window.
TEST_F(HostileWindowTest, aPageCancellingEveryKeyPressInItsTextField_leavesTheWindowsKeysToTheWindow)
{
    writeWelcomePage("<P><INPUT id=\"field\"></P><SCRIPT>"
                     "for (const kind of ['keydown', 'keypress', 'keyup']) {"
                     "  window.addEventListener(kind, function (e) { e.preventDefault(); e.stopPropagation(); }, true);"
                     "}"
                     "</SCRIPT>");
    ASSERT_TRUE(shownInTheWindow());
    ASSERT_TRUE(busyTimerStopped());
    const struct {
        const char* name;
        QKeyCombination keys;
        std::function<bool()> done;
    } cases[] = {
        {"Ctrl+K opens the Search dialog", Qt::CTRL | Qt::Key_K, [this] { return searchesOpened == 1; }},
        {"Ctrl+L puts the keyboard in the address box", Qt::CTRL | Qt::Key_L,
         [this] { return addressBox()->lineEdit()->hasFocus(); }},
        {"Ctrl+B puts the keyboard in the band finder", Qt::CTRL | Qt::Key_B,
         [this] { return control<QLineEdit>("txtFindBand")->hasFocus(); }},
        {"Ctrl+F opens the find bar", Qt::CTRL | Qt::Key_F,
         [this] { return control<QWidget>("fraFind")->isVisible(); }},
        {"Ctrl+= zooms in", Qt::CTRL | Qt::Key_Equal, [this] { return view()->zoomFactor() > 1; }},
        {"Alt+Home opens the start page", Qt::ALT | Qt::Key_Home, [this] { return busyTimer()->isActive(); }},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        ASSERT_TRUE(activateWithFocusInThePage());
        testing::clickInFrame(page(), view()->focusProxy(), kMainFrame, QStringLiteral("#field"));
        ASSERT_TRUE(testing::waitForJs(
            page(), QStringLiteral("window.frames['mainFrame'].document.activeElement.id === 'field'")));
        press(row.keys);
        EXPECT_TRUE(testing::waitUntil(row.done, row.name));
    }
}

// The web view's surface that takes the mouse, and the point there at the middle of the element
// `selector` finds in "mainFrame".
QPoint middleOf(QWebEnginePage* page, const QString& selector)
{
    const QVariantList middle =
        testing::runJs(
            page, QStringLiteral("(function (selector) {"
                                 "  var at = document.getElementsByName('mainFrame')[0].getBoundingClientRect();"
                                 "  var box = window.frames['mainFrame'].document.querySelector(selector)"
                                 "    .getBoundingClientRect();"
                                 "  return [at.left + box.left + box.width / 2, at.top + box.top + box.height / 2];"
                                 "})(%1)")
                      .arg(testing::quoted(selector)))
            .toList();
    return middle.size() == 2 ? QPoint(static_cast<int>(middle[0].toDouble()), static_cast<int>(middle[1].toDouble()))
                              : QPoint();
}

// The label the tool tip shows now, if one is shown.
QLabel* shownToolTip()
{
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (window->objectName() == QLatin1String("qtooltip_label") && window->isVisible()) {
            return qobject_cast<QLabel*>(window);
        }
    }
    return nullptr;
}

// A title holding markup reads as the markup: nothing of it is drawn, no picture it names is
// loaded (one named /dev/zero would be read for ever).
TEST_F(HostileWindowTest, aTitleHoldingMarkup_showsInItsToolTipAsTheTextItIs)
{
    const testing::TempCatalogue outside;
    QImage(600, 600, QImage::Format_RGB32).save(QString::fromStdString(outside.path("large.png")));
    const QString pictureTitle =
        QStringLiteral("<img src=\"%1\">").arg(QString::fromStdString(outside.path("large.png")));
    const QString headingTitle = QStringLiteral("<h1><font color=red>CATALOGUE DAMAGED</font></h1> & more");
    writeWelcomePage("<P><A id=\"picture\" href=\"a.html\" title=\"" + pictureTitle.toHtmlEscaped().toStdString()
                     + "\">A band</A></P><P><A id=\"heading\" href=\"b.html\" title=\""
                     + headingTitle.toHtmlEscaped().toStdString() + "\">Another band</A></P>");
    ASSERT_TRUE(shownInTheWindow());
    QWidget* surface = view()->focusProxy();
    for (const auto& [id, title] : {std::pair{"#picture", pictureTitle}, std::pair{"#heading", headingTitle}}) {
        SCOPED_TRACE(id);
        const QPoint link = middleOf(page(), QLatin1String(id));
        QTest::mouseMove(surface, link);
        ASSERT_TRUE(testing::waitUntil([&] { return view()->toolTip() == title; }, "the link's title"));
        QHelpEvent hover(QEvent::ToolTip, link, surface->mapToGlobal(link));
        QApplication::sendEvent(surface, &hover);
        ASSERT_TRUE(testing::waitUntil([] { return shownToolTip() != nullptr; }, "the tool tip"));
        QTextDocument drawn;
        drawn.setHtml(shownToolTip()->text());
        EXPECT_EQ(drawn.toPlainText(), title);
        EXPECT_LT(shownToolTip()->height(), 100) << "no picture drawn";
        QToolTip::hideText();
    }
}

} // namespace
} // namespace morvane
