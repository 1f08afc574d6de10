/*
 * Builds splash windows and checks them from outside: labels, frame and picture are found by
 * object name and compared with fixed texts and sizes. The version caption is also tested by
 * itself, through a static function that needs no window. The last test closes a window and sees
 * that it deletes itself.
 */
#include "shell/window/splashwindow.h"

#include "tests/support/qtprinting.h"

#include <QCoreApplication>
#include <QEvent>
#include <QLabel>
#include <QPixmap>
#include <QPointer>

#include <gtest/gtest.h>

namespace morvane {
namespace {

QString captionOf(const QWidget& window, const char* name)
{
    const auto* label = window.findChild<QLabel*>(QLatin1String(name));
    // A missing label gives a text that names it, so the comparison fails with that name in its
    // message instead of reading through a null pointer.
    return label == nullptr ? QStringLiteral("<no label %1>").arg(QLatin1String(name)) : label->text();
}

TEST(SplashWindowTest, showsTheProductTheVersionAndTheReleaseDate)
{
    const SplashWindow splash;
    EXPECT_EQ(captionOf(splash, "lblProductName"), QStringLiteral("Morvane"));
    EXPECT_EQ(captionOf(splash, "lblVersion"), QStringLiteral("Version 1.0.0"));
    EXPECT_EQ(captionOf(splash, "lblDate"), QStringLiteral("9th June 2003"));
}

TEST(SplashWindowTest, showsTheCoverPictureAndThreeNoticesInsideItsFrame)
{
    const SplashWindow splash;
    const auto* frame = splash.findChild<QWidget*>(QStringLiteral("fraMainFrame"));
    ASSERT_NE(frame, nullptr);
    const auto* logo = frame->findChild<QLabel*>(QStringLiteral("picLogo"));
    ASSERT_NE(logo, nullptr);
    EXPECT_EQ(logo->pixmap().size(), QSize(139, 200));
    EXPECT_FALSE(logo->pixmap().toImage().allGray()) << "the cover is a picture in colour";
    for (const char* notice : {"lblPurpose", "lblRights", "lblNotice"}) {
        SCOPED_TRACE(notice);
        const auto* label = frame->findChild<QLabel*>(QLatin1String(notice));
        ASSERT_NE(label, nullptr);
        // The wording is left open; more than 20 characters rules out an empty or one-word label.
        EXPECT_GT(label->text().size(), 20);
    }
}

TEST(SplashWindowTest, versionCaption_joinsTheThreeNumbersWithDots)
{
    const struct {
        int major, minor, patch;
        const char* caption;
    } cases[] = {
        {1, 0, 0, "Version 1.0.0"},
        {2, 10, 3, "Version 2.10.3"},
        {0, 0, 12, "Version 0.0.12"},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.caption);
        EXPECT_EQ(SplashWindow::versionCaption(row.major, row.minor, row.patch), QLatin1String(row.caption));
    }
}

TEST(SplashWindowTest, isAFramelessSplashThatUnloadsWhenClosed)
{
    QPointer<SplashWindow> splash = new SplashWindow;
    EXPECT_TRUE(splash->windowFlags().testFlag(Qt::FramelessWindowHint));
    EXPECT_EQ(splash->windowType(), Qt::SplashScreen);
    splash->show();
    EXPECT_TRUE(splash->close());
    // The deletion is only posted when the window closes, and no event loop runs here to carry it
    // out, so it is sent by hand before the pointer is checked.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(splash.isNull());
}

} // namespace
} // namespace morvane
