// morvane: the catalogue viewer. Opens the catalogue in DIR (default: the folder "orlentis" beside
// the program) with the splash on top, and runs until the browser window is closed.

#include "shell/application.h"
#include "shell/commandline.h"
#include "shell/web/desktopopener.h"
#include "shell/web/networkisolation.h"
#include "shell/web/webenginesetup.h"

#include <QApplication>

#include <cstdio>
#include <string>

namespace {

// Said only when asked: where the program keeps the network, the web engine's own switches still
// keep the pages off it.
void tellHowThePagesAreKeptOffTheNetwork(const std::string& whyNotByTheSystem, morvane::EngineLogs logs)
{
    if (logs != morvane::EngineLogs::Verbose) {
        return;
    }
    if (whyNotByTheSystem.empty()) {
        std::fputs("morvane: the program has left the network: it runs in a network namespace of its own\n", stderr);
    } else {
        std::fprintf(stderr,
                     "morvane: the program keeps the network, as %s; the web engine's switches keep the "
                     "pages off it\n",
                     whyNotByTheSystem.c_str());
    }
}

} // namespace

int main(int argc, char** argv)
{
    // Both may end the program, before anything needs a desktop.
    const morvane::CommandLine commandLine = morvane::readCommandLine(argc, argv);
    morvane::requireDisplay(commandLine, argv[0]);
    const morvane::EngineLogs logs = commandLine.verbose ? morvane::EngineLogs::Verbose : morvane::EngineLogs::Quiet;
    // Forked while the program has one thread and the network still, which the programs that open
    // the pages' outside links need.
    const morvane::DesktopOpener opener;
    const std::string networkKept = morvane::NetworkIsolation::leaveTheNetwork(commandLine.display.toStdString());
    morvane::prepareWebEngineEnvironment(logs);
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    // The hidden main window decides when the program ends, once it has saved its settings.
    QApplication::setQuitOnLastWindowClosed(false);
    tellHowThePagesAreKeptOffTheNetwork(networkKept, logs);
    morvane::DesktopOpener::serveTheProgram(&opener);

    morvane::Application program(commandLine.dataFolder);
    QObject::connect(&program, &morvane::Application::ended, &app, &QCoreApplication::quit);
    program.start();
    return QApplication::exec();
}
