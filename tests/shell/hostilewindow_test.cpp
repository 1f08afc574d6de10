// A page of a stranger's catalogue, shown in the browser window, tries to take the window from the
// reader: to make the address box name an address it made up, to swallow the window's keys, to
// draw markup of its own over the screen, to keep the window busy with dialogs or a script that
// never ends, and to fill standard error.

#include "tests/shell/browserwindowtest.h"

#include "shell/web/catalogueaddress.h"
#include "shell/web/pagedialogs.h"
#include "tests/shell/testcatalogue.h"
#include "tests/support/capturederrors.h"
#include "tests/support/tempcatalogue.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QHelpEvent>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QList>
#include <QLoggingCategory>
#include <QPointer>
#include <QPushButton>
#include <QTextDocument>
#include <QTimer>
#include <QToolTip>

#include <gtest/gtest.h>

#include <functional>
#include <utility>

namespace morvane {
namespace {

using testkit::BrowserWindowTest;
using testkit::kMainFrame;
using testkit::TestCatalogue;

class HostileWindowTest : public BrowserWindowTest {
protected:
    // The welcome page, in the frameset's "mainFrame", with `body` in it.
    void writeWelcomePage(const std::string& body) const
    {
        web.catalogue.write("welcome.html", "<HTML><BODY><P>Welcome</P>\r\n" + body + "\r\n</BODY></HTML>\r\n");
    }

    QVariant inMainFrame(const QString& script) const
    {
        return testkit::runJs(page(),
                              QStringLiteral("window.frames['mainFrame'].eval(%1)").arg(testkit::quoted(script)));
    }
};

TEST_F(HostileWindowTest, aPageLeadingTheTopToAnEmptyPage_leavesTheAddressBoxNamingCataloguePagesOnly)
{
    ASSERT_TRUE(showOnStartPage());
    const QUrl frameset(TestCatalogue::url("morvane.html"));
    QSignalSpy addresses(page(), &QWebEnginePage::urlChanged);
    inMainFrame(QStringLiteral("top.location.href = 'about:blank#http://bank.example/login'; true"));
    ASSERT_TRUE(testkit::waitUntil(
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
        testkit::clickInFrame(page(), view()->focusProxy(), kMainFrame, QStringLiteral("#field"));
        ASSERT_TRUE(testkit::waitForJs(
            page(), QStringLiteral("window.frames['mainFrame'].document.activeElement.id === 'field'")));
        press(row.keys);
        EXPECT_TRUE(testkit::waitUntil(row.done, row.name));
    }
}

// The web view's surface that takes the mouse, and the point there at the middle of the element
// `selector` finds in "mainFrame".
QPoint middleOf(QWebEnginePage* page, const QString& selector)
{
    const QVariantList middle =
        testkit::runJs(
            page, QStringLiteral("(function (selector) {"
                                 "  var at = document.getElementsByName('mainFrame')[0].getBoundingClientRect();"
                                 "  var box = window.frames['mainFrame'].document.querySelector(selector)"
                                 "    .getBoundingClientRect();"
                                 "  return [at.left + box.left + box.width / 2, at.top + box.top + box.height / 2];"
                                 "})(%1)")
                      .arg(testkit::quoted(selector)))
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
    const testkit::TempCatalogue outside;
    QImage(600, 600, QImage::Format_RGB32).save(QString::fromStdString(outside.path("large.png")));
    const QString pictureTitle =
        QStringLiteral("<img src=\"%1\">").arg(QString::fromStdString(outside.path("large.png")));
    const QString headingTitle = QStringLiteral("<h1><font color=red>CATALOGUE DAMAGED</font></h1> & more");
    writeWelcomePage("<P><A id=\"picture\" href=\"a.html\" title=\"" + pictureTitle.toHtmlEscaped().toStdString()
                     + "\">A band</A></P><P><A id=\"heading\" href=\"b.html\" title=\""
                     + headingTitle.toHtmlEscaped().toStdString() + "\">Another band</A></P>");
    ASSERT_TRUE(shownInTheWindow());
    QWidget* surface = view()->focusProxy();
    for (const auto& link : {std::pair{"#picture", pictureTitle}, std::pair{"#heading", headingTitle}}) {
        const QString& title = link.second;
        SCOPED_TRACE(link.first);
        const QPoint at = middleOf(page(), QLatin1String(link.first));
        QTest::mouseMove(surface, at);
        ASSERT_TRUE(testkit::waitUntil([&] { return view()->toolTip() == title; }, "the link's title"));
        QHelpEvent hover(QEvent::ToolTip, at, surface->mapToGlobal(at));
        QApplication::sendEvent(surface, &hover);
        ASSERT_TRUE(testkit::waitUntil([] { return shownToolTip() != nullptr; }, "the tool tip"));
        QTextDocument drawn;
        drawn.setHtml(shownToolTip()->text());
        EXPECT_EQ(drawn.toPlainText(), title);
        EXPECT_LT(shownToolTip()->height(), 100) << "no picture drawn";
        QToolTip::hideText();
    }
}

// Plays the reader for the dialogs the page asks for, the print dialog among them: each time one
// comes up, `answer` is given it, from inside the dialog's own wait as the reader would.
class DialogReader final {
public:
    explicit DialogReader(std::function<void(QDialog&)> answer)
        : answer_(std::move(answer))
    {
        timer_.callOnTimeout([this] { look(); });
        timer_.start(10);
    }

    int seen() const { return seen_; }

private:
    void look()
    {
        for (QWidget* window : QApplication::topLevelWidgets()) {
            auto* dialog = qobject_cast<QDialog*>(window);
            const bool ours = window->objectName() == QLatin1String(PageDialogs::kDialogName)
                           || window->objectName() == QLatin1String("dlgPrint");
            if (dialog != nullptr && ours && dialog->isVisible() && !answered_.contains(dialog)) {
                answered_.append(dialog);
                ++seen_;
                answer_(*dialog);
            }
        }
        answered_.removeAll(nullptr);
    }

    std::function<void(QDialog&)> answer_;
    QTimer timer_;
    QList<QPointer<QDialog>> answered_;
    int seen_ = 0;
};

void pressButton(QDialog& dialog, QDialogButtonBox::StandardButton button)
{
    auto* buttons = dialog.findChild<QDialogButtonBox*>();
    ASSERT_NE(buttons, nullptr);
    ASSERT_NE(buttons->button(button), nullptr);
    buttons->button(button)->click();
}

// Runs `body` once the page has loaded, so that the page is shown before its dialogs come.
std::string afterLoad(const std::string& body)
{
    return "<SCRIPT>window.addEventListener('load', function () { setTimeout(function () {" + body
         + "}, 0); });</SCRIPT>";
}

TEST_F(HostileWindowTest, aPageShowingAlertsWithoutEnd_letsTheReaderCloseTheWindowWhileOneIsUp)
{
    ASSERT_TRUE(showOnStartPage());
    DialogReader reader([this](QDialog& dialog) {
        // The page's third, with the window behind it free.
        if (dialog.findChild<QCheckBox*>(QLatin1String(PageDialogs::kPreventName)) != nullptr) {
            window->close();
        } else {
            pressButton(dialog, QDialogButtonBox::Ok);
        }
    });
    // Begun once nothing of the test waits on the page: closed, the window goes with its page.
    inMainFrame(QStringLiteral("setTimeout(function () { for (;;) { alert('Once more'); } }, 0); true"));
    EXPECT_TRUE(testkit::waitUntil([this] { return programEnds == 1; }, "the program's end"));
    const int seen = reader.seen();
    EXPECT_EQ(seen, 2);
    EXPECT_TRUE(window.isNull() || !window->isVisible());
}

TEST_F(HostileWindowTest, thePagesSecondDialog_offersToPreventMore_andTheirTextIsShownAsItIs)
{
    const QString markup = QStringLiteral("<h1><font color=red>CATALOGUE DAMAGED</font></h1>");
    writeWelcomePage(afterLoad("window.answers = [confirm('First?'), prompt('Second?', 'proposed')];"
                               "alert('"
                               + markup.toStdString() + "'); alert('Fourth'); window.done = true;"));
    QStringList messages;
    QList<bool> offered;
    DialogReader reader([&](QDialog& dialog) {
        const auto* text = dialog.findChild<QLabel*>(QStringLiteral("lblPageMessage"));
        messages.append(text->textFormat() == Qt::PlainText ? text->text() : QStringLiteral("(rich text)"));
        auto* prevent = dialog.findChild<QCheckBox*>(QLatin1String(PageDialogs::kPreventName));
        offered.append(prevent != nullptr);
        if (auto* answer = dialog.findChild<QLineEdit*>(QStringLiteral("txtPageAnswer"))) {
            answer->setText(answer->text() + QStringLiteral(" and given"));
        }
        if (messages.size() == 3) {
            prevent->setChecked(true);
        }
        pressButton(dialog, QDialogButtonBox::Ok);
    });
    ASSERT_TRUE(showOnStartPage());
    ASSERT_TRUE(testkit::waitForJs(page(), QStringLiteral("window.frames['mainFrame'].done === true")));
    EXPECT_EQ(messages, QStringList({QStringLiteral("First?"), QStringLiteral("Second?"), markup}));
    EXPECT_EQ(offered, QList<bool>({false, true, true}));
    EXPECT_EQ(inMainFrame(QStringLiteral("JSON.stringify(answers)")).toString(),
              QStringLiteral("[true,\"proposed and given\"]"));
}

TEST_F(HostileWindowTest, aPageAskingToBePrintedWithoutEnd_isAskedAboutFromItsSecondRequest_andCanBePrevented)
{
    writeWelcomePage(afterLoad("setInterval(function () { window.print(); }, 50);"));
    QStringList shown;
    DialogReader reader([&](QDialog& dialog) {
        shown.append(dialog.objectName());
        if (auto* prevent = dialog.findChild<QCheckBox*>(QLatin1String(PageDialogs::kPreventName))) {
            prevent->setChecked(true);
        }
        dialog.reject();
    });
    QSignalSpy requests(view(), &QWebEngineView::printRequested);
    ASSERT_TRUE(showOnStartPage());
    ASSERT_TRUE(testkit::waitUntil([&] { return shown.size() == 2; }, "two dialogs"));
    const qsizetype askedBefore = requests.size();
    ASSERT_TRUE(testkit::waitUntil([&] { return requests.size() >= askedBefore + 5; }, "more requests"));
    EXPECT_EQ(shown, QStringList({QStringLiteral("dlgPrint"), QLatin1String(PageDialogs::kDialogName)}));
}

// A page whose script never ends holds its drawing process: that process is ended once it has not
// answered for a while, and the window goes where the reader asks, or, asked nothing, shows why the
// page is not there; the caption comes back to rest either way.
TEST_F(HostileWindowTest, aPageWhoseScriptNeverEnds_isEnded_andHomeBackOrANewSearchGoOn)
{
    // The frameset's title tells, without the page's answer, that the script has begun.
    web.catalogue.write("b.html", "<HTML><BODY><P>Page B</P><SCRIPT>parent.document.title = 'Without end';"
                                  " for (;;) {}</SCRIPT></BODY></HTML>\r\n");
    const struct {
        const char* name;
        std::function<void()> act;
        std::function<testing::AssertionResult()> arrived;
    } cases[] = {
        {"Home", [this] { clickButton("Home"); },
         [this] { return testkit::waitForFrame(page(), kMainFrame, TestCatalogue::url("welcome.html")); }},
        {"Back", [this] { clickButton("Back"); },
         [this] { return testkit::waitForFrame(page(), kMainFrame, TestCatalogue::url("welcome.html")); }},
        {"a new search",
         [this] {
             window->showResult(web.catalogue.path("result.html"), QStringLiteral("Result"),
                                QStringLiteral("all-text"));
         },
         [this] { return testkit::waitForFrame(page(), kMainFrame, TestCatalogue::url("result.html")); }},
        {"nothing", [] {},
         [this] {
             return testkit::waitForJs(page(),
                                       QStringLiteral("document.body.innerText.indexOf('stopped answering') >= 0"));
         }},
    };
    ASSERT_TRUE(showOnStartPage());
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        ASSERT_TRUE(testkit::waitUntil([this] { return !page()->isBusy(); }, "the start page"));
        ASSERT_TRUE(testkit::waitForFrame(page(), kMainFrame, TestCatalogue::url("welcome.html")));
        const qint64 drawing = page()->renderProcessPid();
        inMainFrame(QStringLiteral("location.href = 'b.html'; true"));
        ASSERT_TRUE(testkit::waitUntil([this] { return page()->title() == QStringLiteral("Without end"); },
                                       "the script without end"));
        row.act();
        // Asked before that, the page would not answer.
        ASSERT_TRUE(testkit::waitUntil([&] { return page()->renderProcessPid() != drawing; },
                                       "the end of the process that stopped answering"));
        EXPECT_TRUE(row.arrived());
        EXPECT_TRUE(testkit::waitUntil(
            [this] { return !busyTimer()->isActive() && window->windowTitle() == QStringLiteral("Morvane"); },
            "the idle caption"));
        clickButton("Home");
    }
}

// Lets the pages' console messages through from now on, as `morvane --verbose` does, and no more
// once it goes.
class ConsoleMessagesAskedFor final {
public:
    ConsoleMessagesAskedFor()
    {
        // The filter is run at once for every category there is, when `before` must be known.
        before = QLoggingCategory::installFilter(nullptr);
        QLoggingCategory::installFilter(letThrough);
    }
    ~ConsoleMessagesAskedFor() { QLoggingCategory::installFilter(before); }
    ConsoleMessagesAskedFor(const ConsoleMessagesAskedFor&) = delete;
    ConsoleMessagesAskedFor& operator=(const ConsoleMessagesAskedFor&) = delete;

private:
    static void letThrough(QLoggingCategory* category)
    {
        before(category);
        if (qstrcmp(category->categoryName(), "morvane.page") == 0) {
            category->setEnabled(QtInfoMsg, true);
        }
    }

    static inline QLoggingCategory::CategoryFilter before = nullptr;
};

// A page's console is the page's: however much it writes there, none of it is the program's to
// say, unless the reader asks, and then only so much.
TEST_F(HostileWindowTest, aPageFloodingItsConsole_fillsNoStandardError_andAskedFor_onlySoManyLines)
{
    writeWelcomePage(afterLoad("for (var i = 0; i < 5000; ++i) {"
                               "  console.error('line ' + i + ' \\x1b]0;title\\x07' + 'x'.repeat(2000));"
                               "}"
                               "window.done = true;"));
    // The page is shown, then shown again, each time with standard error listened to.
    const auto flooded = [this] {
        testkit::CapturedErrors errors;
        if (window->isVisible()) {
            QSignalSpy loaded(page(), &QWebEnginePage::loadFinished);
            clickButton("Home");
            EXPECT_TRUE(testkit::received(loaded));
        } else {
            EXPECT_TRUE(showOnStartPage());
        }
        EXPECT_TRUE(testkit::waitForJs(page(), QStringLiteral("window.frames['mainFrame'].done === true")));
        // The messages come to the program as the page writes them, before this answer.
        testkit::runJs(page(), QStringLiteral("true"));
        return errors.text();
    };
    EXPECT_EQ(flooded(), "");

    const ConsoleMessagesAskedFor asked;
    const QStringList told = QString::fromStdString(flooded()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    ASSERT_EQ(told.size(), 201);
    for (const QString& line : told.first(200)) {
        EXPECT_TRUE(line.startsWith(QStringLiteral("morvane.page: error morvane://catalogue/welcome.html:")))
            << line.toStdString();
        EXPECT_TRUE(line.contains(QStringLiteral(" \\x1b]0;title\\x07x"))) << "control characters written out";
        EXPECT_LT(line.size(), 700);
    }
    EXPECT_EQ(told.last(), QStringLiteral("morvane.page: the pages' further console messages are left out"));
}

} // namespace
} // namespace morvane
