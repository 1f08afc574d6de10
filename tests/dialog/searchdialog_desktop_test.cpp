// The Search dialog on a real desktop, where the offscreen platform hides what a reader meets: the
// window manager's frame, and what screen readers hear.

#include "dialog/searchdialog.h"

#include "tests/dialog/bandpages.h"
#include "tests/support/desktopsession.h"
#include "tests/support/desktopwindow.h"
#include "tests/support/duringyields.h"
#include "tests/support/tempcatalogue.h"

#include <QAccessible>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

namespace morvane {
namespace {

using testkit::DesktopWindow;
using testkit::DuringYields;
using testkit::TempCatalogue;
using testkit::writeBandPages;

class RecordingViewer final : public ResultViewer {
public:
    std::vector<QString> shown;
    void showResult(const QString& resultPage, const QString&, const QString&) override { shown.push_back(resultPage); }
};

// The Motif hints a program sets to tell the window manager what to offer: functions, decorations.
constexpr std::uint32_t kMotifAll = 1U << 0;
constexpr std::uint32_t kMotifFunctionsMove = 1U << 2;
constexpr std::uint32_t kMotifFunctionsMinimise = 1U << 3;
constexpr std::uint32_t kMotifFunctionsMaximise = 1U << 4;
constexpr std::uint32_t kMotifFunctionsClose = 1U << 5;
constexpr std::uint32_t kMotifDecorationsMinimise = 1U << 5;
constexpr std::uint32_t kMotifDecorationsMaximise = 1U << 6;

TEST(DesktopSearchDialog, framedAsADialog_thatCanBeClosedAndMoved_butNotMaximisedNorResized)
{
    if (!testkit::desktopMissing().empty()) {
        GTEST_SKIP() << testkit::desktopMissing();
    }
    TempCatalogue catalogue("band");
    RecordingViewer viewer;
    QPointer<SearchDialog> held;
    SearchDialog* dialog = SearchDialog::showDialog(held, viewer, QString::fromStdString(catalogue.folder()));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog));
    const DesktopWindow window(*dialog);
    ASSERT_TRUE(window.waitUntilFramed());

    EXPECT_EQ(window.atoms("_NET_WM_WINDOW_TYPE").value(0), QStringLiteral("_NET_WM_WINDOW_TYPE_DIALOG"));
    // What the window manager lets the reader do with it.
    const QStringList allowed = window.atoms("_NET_WM_ALLOWED_ACTIONS");
    EXPECT_TRUE(allowed.contains(QStringLiteral("_NET_WM_ACTION_CLOSE"))) << allowed.join(u' ').toStdString();
    EXPECT_TRUE(allowed.contains(QStringLiteral("_NET_WM_ACTION_MOVE")));
    for (const QString& refused :
         {QStringLiteral("_NET_WM_ACTION_MAXIMIZE_HORZ"), QStringLiteral("_NET_WM_ACTION_MAXIMIZE_VERT"),
          QStringLiteral("_NET_WM_ACTION_RESIZE")}) {
        EXPECT_FALSE(allowed.contains(refused)) << refused.toStdString();
    }
    // What the program asks for: a close button and a title, nothing to minimise or maximise it.
    // (Openbox keeps its own minimise button on every dialog, whatever a program asks.)
    const std::vector<std::uint32_t> motif = window.numbers("_MOTIF_WM_HINTS");
    ASSERT_GE(motif.size(), 3u);
    EXPECT_EQ(motif[1] & (kMotifFunctionsMove | kMotifFunctionsClose), kMotifFunctionsMove | kMotifFunctionsClose);
    EXPECT_EQ(motif[1] & (kMotifAll | kMotifFunctionsMinimise | kMotifFunctionsMaximise), 0u);
    EXPECT_EQ(motif[2] & (kMotifAll | kMotifDecorationsMinimise | kMotifDecorationsMaximise), 0u);
    delete dialog;
}

// Every text change the dialog tells screen readers of, by the control it is about, while it lives.
class ScreenReaderEvents final {
public:
    ScreenReaderEvents()
    {
        heard_ = &events_;
        previous_ = QAccessible::installUpdateHandler(&ScreenReaderEvents::take);
    }
    ~ScreenReaderEvents()
    {
        QAccessible::installUpdateHandler(previous_);
        heard_ = nullptr;
    }
    ScreenReaderEvents(const ScreenReaderEvents&) = delete;
    ScreenReaderEvents& operator=(const ScreenReaderEvents&) = delete;

    int about(const QObject* control) const
    {
        return static_cast<int>(std::count(events_.begin(), events_.end(), control));
    }

private:
    static void take(QAccessibleEvent* event)
    {
        switch (event->type()) {
        case QAccessible::NameChanged:
        case QAccessible::TextUpdated:
        case QAccessible::TextInserted:
        case QAccessible::TextRemoved:
            heard_->push_back(event->object());
            break;
        default:
            break;
        }
    }

    static inline std::vector<const QObject*>* heard_ = nullptr;
    std::vector<const QObject*> events_;
    QAccessible::UpdateHandler previous_ = nullptr;
};

TEST(DesktopScreenReader, matchCount_isToldOnceForEachPageThatFoundMatches)
{
    // Each change of the label's text is a signal on the accessibility bus; one a match flooded a
    // listening screen reader with the hundreds of thousands of a long search, until its queries
    // failed. A page's matches come to the label as one change, after the page.
    if (!testkit::screenReaderBusMissing().empty()) {
        GTEST_SKIP() << testkit::screenReaderBusMissing();
    }
    ASSERT_TRUE(QTest::qWaitFor([] { return QAccessible::isActive(); })) << "the accessibility bridge is on";
    TempCatalogue catalogue;
    writeBandPages(catalogue, {3, 0, 2, 5, 0, 1});
    RecordingViewer viewer;
    QPointer<SearchDialog> held;
    SearchDialog* dialog = SearchDialog::showDialog(held, viewer, QString::fromStdString(catalogue.folder()));
    ASSERT_TRUE(QTest::qWaitForWindowActive(dialog));
    const auto* label = dialog->findChild<QLabel*>(QStringLiteral("lblResult"));
    ASSERT_NE(label, nullptr);

    const ScreenReaderEvents events;
    std::vector<int> heardByTurn;
    QStringList shownByTurn;
    const DuringYields reader([&](int) {
        heardByTurn.push_back(events.about(label));
        shownByTurn.push_back(label->text());
    });
    dialog->findChild<QComboBox*>(QStringLiteral("cboSearchText"))->setEditText(QStringLiteral("bandit"));
    QTest::mouseClick(dialog->findChild<QPushButton*>(QStringLiteral("cmdStartSearch")), Qt::LeftButton);

    ASSERT_EQ(viewer.shown.size(), 1u);
    // By each turn: the count set to 0 at the start, then one change after each page that found
    // matches.
    EXPECT_EQ(heardByTurn, (std::vector<int>{1, 2, 2, 3, 4, 4}));
    EXPECT_EQ(shownByTurn.join(u'|').toStdString(),
              "0 Matches Found|3 Matches Found|3 Matches Found|5 Matches Found|10 Matches Found|10 Matches Found");
    // The last page's change, and the finishing step's return to 0.
    EXPECT_EQ(events.about(label), 6);
    delete dialog;
}

} // namespace
} // namespace morvane
