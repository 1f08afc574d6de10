/*
 * Runs a whole Application inside a test and works its windows through synthetic mouse and key
 * events. start() brings the program up and begins to record navigations to the result page; the
 * input methods then look up their widgets by object name at each call. The signal handlers write
 * into the driver's own members, so the driver must outlive the program it owns.
 */
#include "tests/stress/programdriver.h"

#include "dialog/searchdialog.h"
#include "shell/application.h"
#include "shell/window/browserwindow.h"
#include "tests/stress/dialogview.h"
#include "tests/support/webwait.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QWebEngineNavigationRequest>
#include <QWebEnginePage>
#include <QWebEngineView>

namespace morvane::testkit {

ProgramDriver::ProgramDriver(const QString& dataFolder)
    : program_(std::make_unique<Application>(dataFolder))
{
    QObject::connect(program_.get(), &Application::ended, program_.get(), [this] { ++endings_; });
}

ProgramDriver::~ProgramDriver()
{
    // Members declared after program_ would be destroyed before it, while its signals still write
    // to them; the reset ends the program while they exist. Objects left to deleteLater() are then
    // deleted by the next line.
    program_.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

testing::AssertionResult ProgramDriver::start()
{
    program_->start();
    // Connected once the program has started, since page() goes through the browser window; a
    // navigation requested before this point is not recorded.
    QObject::connect(page(), &QWebEnginePage::navigationRequested, page(),
                     [this](const QWebEngineNavigationRequest& request) {
                         if (request.url().fileName() == QLatin1String("result.html")) {
                             navigations_.push_back({request.url(), request.isMainFrame()});
                         }
                     });
    return waitForFrame(page(), QStringLiteral("mainFrame"), QStringLiteral("morvane://catalogue/welcome.html"));
}

BrowserWindow* ProgramDriver::browser() const
{
    return program_->browserWindow();
}

SearchDialog* ProgramDriver::dialog() const
{
    return program_->searchDialog();
}

QWebEnginePage* ProgramDriver::page() const
{
    return browser()->findChild<QWebEngineView*>(QStringLiteral("brwWebBrowser"))->page();
}

void ProgramDriver::tickSplashTimerEvery(int milliseconds) const
{
    browser()->findChild<QTimer*>(QStringLiteral("timTimer1"))->setInterval(milliseconds);
}

void ProgramDriver::clickToolBarSearch() const
{
    auto* toolBar = browser()->findChild<QToolBar*>(QStringLiteral("tbToolBar"));
    // The click lands on the button the tool bar made for the action, rather than triggering the
    // action directly.
    QTest::mouseClick(toolBar->widgetForAction(toolBar->findChild<QAction*>(QStringLiteral("Search"))), Qt::LeftButton);
}

void ProgramDriver::closeBrowser() const
{
    browser()->close();
}

void ProgramDriver::clickExit() const
{
    QTest::mouseClick(browser()->findChild<QPushButton*>(QStringLiteral("cmdExit")), Qt::LeftButton);
}

template <class Control>
Control* ProgramDriver::dialogControl(const char* name) const
{
    Control* control = dialog()->findChild<Control*>(QLatin1String(name));
    // Records a failure that names the control but ends neither the test nor the call: null still
    // goes back to the caller.
    EXPECT_NE(control, nullptr) << name;
    return control;
}

// The reader's keys go to the window in front, which the reader's click on the dialog makes the
// dialog: no shortcut of the browser window, in front after a search, may take them.
void ProgramDriver::putDialogInFront() const
{
    QApplication::setActiveWindow(dialog());
}

void ProgramDriver::typeKeys(const QString& text) const
{
    putDialogInFront();
    QLineEdit* line = dialogControl<QComboBox>("cboSearchText")->lineEdit();
    QTest::keyClick(line, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(line, Qt::Key_Backspace);
    // QString holds UTF-16, where a character above U+FFFF takes two units; going by code points,
    // U+1F600 stays one key event carrying both.
    for (const char32_t character : text.toUcs4()) {
        if (character < 0x80) {
            QTest::keyClick(line, static_cast<char>(character));
        } else {
            // A key of a keyboard layout, or of an input method, that types this one character.
            QTest::sendKeyEvent(QTest::Click, line, Qt::Key_unknown, QString::fromUcs4(&character, 1), Qt::NoModifier);
        }
    }
}

void ProgramDriver::clickOption(int option) const
{
    QTest::mouseClick(dialogControl<QRadioButton>(scopeOptionName(option).c_str()), Qt::LeftButton);
}

void ProgramDriver::clickButton() const
{
    QTest::mouseClick(dialogControl<QPushButton>("cmdStartSearch"), Qt::LeftButton);
}

void ProgramDriver::pressEnterInBox() const
{
    putDialogInFront();
    QTest::keyClick(dialogControl<QComboBox>("cboSearchText")->lineEdit(), Qt::Key_Return);
}

void ProgramDriver::pressEscape() const
{
    putDialogInFront();
    // A push button has no use for Escape, so Qt passes the key on to its parent widgets, up to
    // the dialog.
    QTest::keyClick(dialogControl<QPushButton>("cmdStartSearch"), Qt::Key_Escape);
}

void ProgramDriver::closeDialog(CloseKind kind) const
{
    SearchDialog* shown = dialog();
    // close() sends a close event first, which the dialog can refuse; hide() sends none.
    switch (kind) {
    case CloseKind::Close:
        shown->close();
        break;
    case CloseKind::Reject:
        shown->reject();
        break;
    case CloseKind::Hide:
        shown->hide();
        break;
    }
}

} // namespace morvane::testkit
