// The main of the tests that need a real desktop: a session of their own (X server, window manager,
// session and accessibility buses) is started before the application and ended after it. Listing
// the tests needs neither.

#include "tests/desktop/desktopsession.h"

#include <QApplication>

#include <gtest/gtest.h>

#include <cstdio>
#include <exception>
#include <memory>
#include <optional>

namespace {

// The notes the platform prints on a virtual desktop; anything else still reaches the log.
void quietDesktopNotes(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (message.startsWith(QLatin1String("QStandardPaths:"))) {
        return;
    }
    std::fprintf(stderr, "%s\n", qPrintable(qFormatLogMessage(type, context, message)));
}

} // namespace

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    if (GTEST_FLAG_GET(list_tests)) {
        return RUN_ALL_TESTS();
    }
    std::optional<morvane::testing::DesktopSession> desktop;
    try {
        desktop.emplace();
    } catch (const std::exception& error) {
        std::fprintf(stderr, "no desktop for the tests: %s\n", error.what());
        return 1;
    }
    desktop->enter();
    qInstallMessageHandler(quietDesktopNotes);
    int code = 0;
    {
        QApplication app(argc, argv);
        code = RUN_ALL_TESTS();
    }
    return code;
}
