// morvane: the catalogue viewer. Opens the catalogue in DIR (default: the folder "orlentis" beside
// the program) with the splash on top, and runs until the browser window is closed.

#include "engine/datafolder.h"
#include "engine/version.h"
#include "shell/application.h"
#include "shell/desktopopener.h"
#include "shell/networkisolation.h"
#include "shell/webenginesetup.h"

#include <QApplication>
#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QFile>
#include <QStringList>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

using morvane::EngineLogs;

QCommandLineOption dataOption()
{
    return QCommandLineOption(
        QStringLiteral("data"),
        QStringLiteral("Open the catalogue in DIR (default: 'orlentis' beside the program, else the catalogue "
                       "installed with it)."),
        QStringLiteral("DIR"));
}

QCommandLineOption verboseOption()
{
    return QCommandLineOption(QStringLiteral("verbose"),
                              QStringLiteral("Say on standard error what the web engine and the pages tell."));
}

void nameTheProgram()
{
    QCoreApplication::setApplicationName(QStringLiteral("morvane"));
    QCoreApplication::setApplicationVersion(QLatin1String(morvane::kVersionText));
}

void describeOptions(QCommandLineParser& parser)
{
    parser.setApplicationDescription(QStringLiteral("Browses and searches the catalogue of bands."));
    parser.addHelpOption();
    parser.addVersionOption();
    parser.addOption(dataOption());
    parser.addOption(verboseOption());
}

QStringList argumentsOf(int argc, char** argv)
{
    QStringList arguments;
    for (int i = 0; i < argc; ++i) {
        arguments.append(QFile::decodeName(argv[i]));
    }
    return arguments;
}

// The help and the version are answered before the windowed application exists, which would need a
// desktop to start: both print and end the program. Otherwise the answer is how much the web engine
// is to tell, which it must know before it starts.
EngineLogs answerHelpOrVersion(int argc, char** argv)
{
    QCommandLineParser parser;
    describeOptions(parser);
    // Options of the windowed application (-platform, -style ...) are unknown here; they do not matter yet.
    static_cast<void>(parser.parse(argumentsOf(argc, argv)));
    if (parser.isSet(QStringLiteral("help")) || parser.isSet(QStringLiteral("version"))) {
        const QCoreApplication console(argc, argv);
        nameTheProgram();
        // Prints and ends the program.
        parser.process(console);
    }
    return parser.isSet(verboseOption()) ? EngineLogs::Verbose : EngineLogs::Quiet;
}

// A wrong command line ends the program with a line that names what was not understood.
void refuseArguments(QCommandLineParser& parser)
{
    if (parser.isSet(dataOption()) && parser.value(dataOption()).isEmpty()) {
        std::fputs("morvane: the option --data names no folder\n", stderr);
        std::exit(1);
    }
    const QStringList extra = parser.positionalArguments();
    if (!extra.isEmpty()) {
        std::fprintf(stderr, "morvane: unknown argument '%s'\n", qPrintable(extra.first()));
        parser.showHelp(1);
    }
}

QString dataFolderFrom(const QCommandLineParser& parser)
{
    if (parser.isSet(dataOption())) {
        return parser.value(dataOption());
    }
    return QFile::decodeName(QByteArray::fromStdString(morvane::defaultDataFolder()));
}

// Said only when asked: where the program keeps the network, the web engine's own switches still
// keep the pages off it.
void tellHowThePagesAreKeptOffTheNetwork(const std::string& whyNotByTheSystem, EngineLogs logs)
{
    if (logs != EngineLogs::Verbose) {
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
    const EngineLogs logs = answerHelpOrVersion(argc, argv);
    // Forked while the program has one thread and the network still, which the programs that open
    // the pages' outside links need.
    const morvane::DesktopOpener opener;
    const std::string networkKept = morvane::NetworkIsolation::leaveTheNetwork();
    morvane::prepareWebEngineEnvironment(logs);
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    nameTheProgram();
    // The hidden main window decides when the program ends, once it has saved its settings.
    QApplication::setQuitOnLastWindowClosed(false);

    QCommandLineParser parser;
    describeOptions(parser);
    parser.process(app);
    refuseArguments(parser);
    tellHowThePagesAreKeptOffTheNetwork(networkKept, logs);
    morvane::DesktopOpener::serveTheProgram(&opener);

    morvane::Application program(dataFolderFrom(parser));
    QObject::connect(&program, &morvane::Application::ended, &app, &QCoreApplication::quit);
    program.start();
    return QApplication::exec();
}
