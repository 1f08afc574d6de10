/*
 * Runs an executable's GoogleTest tests inside one QApplication, by default without a display.
 * runQtTests first fills in the environment variables that are empty, then lets GoogleTest take
 * its options, installs the message filter and creates the application. The order matters, as Qt
 * reads the platform and the context sharing when the application is created.
 */
#include "tests/support/qttestrun.h"

#include "shell/web/webenginesetup.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QString>

#include <gtest/gtest.h>

#include <cstdio>
#include <unistd.h>

namespace morvane::testkit {
namespace {

void prepareHeadlessEnvironment()
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", QByteArrayLiteral("offscreen"));
    }
    // Offscreen has no OpenGL; the software scene graph keeps WebEngine from probing for it.
    if (qEnvironmentVariableIsEmpty("QT_QUICK_BACKEND")) {
        qputenv("QT_QUICK_BACKEND", QByteArrayLiteral("software"));
    }
    if (qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR")) {
        // For user 1000 and a temporary folder of /tmp this gives /tmp/runtime-1000, closed to
        // other users as a runtime folder has to be.
        const QString dir = QDir::tempPath() + QStringLiteral("/runtime-%1").arg(::geteuid());
        QDir().mkpath(dir);
        QFile::setPermissions(dir, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(dir));
    }
    morvane::prepareWebEngineEnvironment();
}

// The notes the offscreen platform always prints; anything else still reaches the log.
void quietHeadlessNotes(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    static const char* const expected[] = {
        "No suitable graphics backend found",
        "This plugin does not support propagateSizeHints()",
        "This plugin does not support raise()",
    };
    // The whole trimmed message has to match: a longer one that merely contains a listed text is
    // still printed.
    for (const char* text : expected) {
        if (message.trimmed() == QLatin1String(text)) {
            return;
        }
    }
    std::fprintf(stderr, "%s\n", qPrintable(qFormatLogMessage(type, context, message)));
}

} // namespace

int runQtTests(int argc, char** argv)
{
    prepareHeadlessEnvironment();
    testing::InitGoogleTest(&argc, argv);
    qInstallMessageHandler(quietHeadlessNotes);
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    int code = 0;
    {
        QApplication app(argc, argv);
        code = RUN_ALL_TESTS();
    }
    return code;
}

} // namespace morvane::testkit
