/*
 * Checks how PaintPacer holds back the paints of controls that change often, seen through a real
 * window and a log of the paints that get through. Each test changes a label or a bar through
 * PacedWindow, lets some event turns pass and compares the log with the controls' own values. The
 * frame length is picked at its two extremes, so that no test depends on how fast the machine
 * runs.
 */
#include "dialog/paintpacer.h"

#include "tests/dialog/paintlog.h"

#include <QCoreApplication>
#include <QLabel>
#include <QProgressBar>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include <chrono>
#include <memory>

namespace morvane {
namespace {

using namespace std::chrono_literals;
using testkit::PaintLog;

// A frame that never passes while a test runs, and one that passes at the next turn.
constexpr std::chrono::milliseconds kEndlessFrame = 1h;
constexpr std::chrono::milliseconds kPassingFrame = 0ms;

// A window on screen with a label and a bar whose paints are paced, and a log of their paints. The
// log watches them before the pacer does, so it sees every paint the pacer lets through.
class PacedWindow final {
public:
    explicit PacedWindow(std::chrono::milliseconds frame)
    {
        window.resize(200, 80);
        label = new QLabel(QStringLiteral("0"), &window);
        label->setGeometry(10, 10, 100, 20);
        bar = new QProgressBar(&window);
        bar->setGeometry(10, 40, 150, 20);
        bar->setRange(0, 100);
        window.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
        // Lets the paints that come with showing the window go by before the log exists, so the
        // counts in the tests start from 0.
        turns(3);
        log = std::make_unique<PaintLog>(std::vector<QWidget*>{label, bar});
        // Made after the log on purpose: Qt calls the event filter installed last first.
        pacer = std::make_unique<PaintPacer>(std::vector<QWidget*>{label, bar}, frame, nullptr);
    }

    // As a search yields to pending window events between its pages.
    static void turns(int count)
    {
        for (int i = 0; i < count; ++i) {
            QCoreApplication::processEvents();
        }
    }

    void setText(const QString& text)
    {
        // The pacer is told before the control changes, here and in setValue; the tests make their
        // changes through these two for that reason.
        pacer->changing(label);
        label->setText(text);
    }
    void setValue(int value)
    {
        pacer->changing(bar);
        bar->setValue(value);
    }

    QWidget window;
    QLabel* label = nullptr;
    QProgressBar* bar = nullptr;
    // Members go in reverse order: the pacer, then the log, then the window, which owns the label
    // and the bar that both were given.
    std::unique_ptr<PaintLog> log;
    std::unique_ptr<PaintPacer> pacer;
};

// With a frame that never passes, three changes still give three paints, so nothing is held until
// start() is called.
TEST(PaintPacer, notStarted_everyChangeIsPaintedAtTheNextTurn)
{
    PacedWindow paced(kEndlessFrame);
    for (const char* text : {"1", "2", "3"}) {
        paced.setText(QString::fromLatin1(text));
        PacedWindow::turns(2);
        EXPECT_EQ(paced.log->lastShown(paced.label), QString::fromLatin1(text));
    }
    EXPECT_EQ(paced.log->count(paced.label), 3);
}

TEST(PaintPacer, pacing_aControlOncePaintedHoldsItsChanges_whileItsValueStaysCurrent)
{
    PacedWindow paced(kEndlessFrame);
    paced.pacer->start();
    paced.setText(QStringLiteral("1"));
    paced.setValue(10);
    PacedWindow::turns(2);
    EXPECT_EQ(paced.log->lastShown(paced.label), QStringLiteral("1"));
    EXPECT_EQ(paced.log->lastShown(paced.bar), QStringLiteral("10"));
    // The first paint after start() goes through even though no frame has passed; the changes
    // after it are the ones held.
    const std::size_t paintsBefore = paced.log->paints().size();

    // Forty-nine more changes with a turn after each. The last, page 50, sets the text to 50 and
    // the bar to 100.
    for (int page = 2; page <= 50; ++page) {
        paced.setText(QString::number(page));
        paced.setValue(page * 2);
        PacedWindow::turns(1);
    }
    EXPECT_EQ(paced.log->paints().size(), paintsBefore) << "nothing is painted before the frame has passed";
    EXPECT_EQ(paced.label->text(), QStringLiteral("50"));
    EXPECT_EQ(paced.bar->value(), 100);
}

TEST(PaintPacer, framePassed_paintsEachChangedControlOnceWithItsLatestValue)
{
    PacedWindow paced(kPassingFrame);
    paced.pacer->start();
    paced.setText(QStringLiteral("1"));
    paced.setValue(10);
    PacedWindow::turns(2);
    ASSERT_EQ(paced.log->count(paced.label), 1);
    ASSERT_EQ(paced.log->count(paced.bar), 1);

    // Two changes to each control without a turn between them: 2 and 40 are overwritten before a
    // paint can happen, so one more paint each shows 3 and 50.
    paced.setText(QStringLiteral("2"));
    paced.setText(QStringLiteral("3"));
    paced.setValue(40);
    paced.setValue(50);
    PacedWindow::turns(5);
    EXPECT_EQ(paced.log->count(paced.label), 2);
    EXPECT_EQ(paced.log->lastShown(paced.label), QStringLiteral("3"));
    EXPECT_EQ(paced.log->count(paced.bar), 2);
    EXPECT_EQ(paced.log->lastShown(paced.bar), QStringLiteral("50"));

    // Unchanged, neither is painted again however many frames could pass.
    PacedWindow::turns(20);
    EXPECT_EQ(paced.log->count(paced.label), 2);
    EXPECT_EQ(paced.log->count(paced.bar), 2);
}

TEST(PaintPacer, framePassed_leavesAControlThatDidNotChangeUnpainted)
{
    PacedWindow paced(kPassingFrame);
    paced.pacer->start();
    paced.setText(QStringLiteral("1"));
    paced.setValue(10);
    PacedWindow::turns(2);
    // Taken after the bar's own first paint; nine further changes of the label must leave this
    // count as it is.
    const int barPaints = paced.log->count(paced.bar);

    for (int page = 2; page <= 10; ++page) {
        paced.setText(QString::number(page));
        PacedWindow::turns(3);
        EXPECT_EQ(paced.log->lastShown(paced.label), QString::number(page));
    }
    EXPECT_EQ(paced.log->count(paced.bar), barPaints);
}

TEST(PaintPacer, stop_paintsWhatWasHeld_andFromThenOnEveryChange)
{
    PacedWindow paced(kEndlessFrame);
    paced.pacer->start();
    paced.setText(QStringLiteral("1"));
    PacedWindow::turns(2);
    // Both changes come while paints are held: the label was painted with 1, and neither the text
    // 2 nor the value 30 may show until stop().
    paced.setText(QStringLiteral("2"));
    paced.setValue(30);
    PacedWindow::turns(2);
    ASSERT_EQ(paced.log->lastShown(paced.label), QStringLiteral("1"));

    paced.pacer->stop();
    PacedWindow::turns(2);
    EXPECT_EQ(paced.log->lastShown(paced.label), QStringLiteral("2"));
    EXPECT_EQ(paced.log->lastShown(paced.bar), QStringLiteral("30"));

    // Counted after the held paint has landed, so the two changes that follow must add exactly
    // two.
    const int labelPaints = paced.log->count(paced.label);
    paced.setText(QStringLiteral("3"));
    PacedWindow::turns(2);
    paced.setText(QStringLiteral("4"));
    PacedWindow::turns(2);
    EXPECT_EQ(paced.log->count(paced.label), labelPaints + 2);
    EXPECT_EQ(paced.log->lastShown(paced.label), QStringLiteral("4"));
}

TEST(PaintPacer, startedAgain_whileHeld_firstPaintsWhatWasHeld)
{
    PacedWindow paced(kEndlessFrame);
    paced.pacer->start();
    paced.setText(QStringLiteral("1"));
    PacedWindow::turns(2);
    paced.setText(QStringLiteral("2"));
    // A second start() without a stop() begins anew: the held text 2 is painted first, and only
    // then is the label held again, which keeps 3 off the screen.
    paced.pacer->start();
    PacedWindow::turns(2);
    EXPECT_EQ(paced.log->lastShown(paced.label), QStringLiteral("2"));
    paced.setText(QStringLiteral("3"));
    PacedWindow::turns(2);
    EXPECT_EQ(paced.log->lastShown(paced.label), QStringLiteral("2")) << "held again after its first paint";
}

} // namespace
} // namespace morvane
