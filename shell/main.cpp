// morvane: the catalogue viewer. Opens the catalogue in DIR (default: the folder "orlentis" beside
// the program) with the splash on top, and runs until the browser window is closed.

#include "shell/application.h"
#include "shell/commandline.h"
#include "shell/webenginesetup.h"

#include <QApplication>

int main(int argc, char** argv)
{
    // Both may end the program, before anything needs a desktop.
    const morvane::CommandLine commandLine = morvane::readCommandLine(argc, argv);
    morvane::requireDisplay(commandLine, argv[0]);
    morvane::prepareWebEngineEnvironment();
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    // The hidden main window decides when the program ends, once it has saved its settings.
    QApplication::setQuitOnLastWindowClosed(false);

    morvane::Application program(commandLine.dataFolder);
    QObject::connect(&program, &morvane::Application::ended, &app, &QCoreApplication::quit);
    program.start();
    return QApplication::exec();
}
