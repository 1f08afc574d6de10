// morvane: the catalogue viewer. Opens the catalogue in DIR (default: the folder "orlentis" beside
// the program) with the splash on top, and runs until the browser window is closed.

#include "engine/datafolder.h"
#include "engine/version.h"
#include "shell/application.h"
#include "shell/webenginesetup.h"

#include <QApplication>
#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QFile>
#include <QStringList>

#include <cstdio>
#include <cstdlib>

namespace {

QCommandLineOption dataOption()
{
    return QCommandLineOption(
        QStringLiteral("data"),
        QStringLiteral("Open the catalogue in DIR (default: 'orlentis' beside the program, else the catalogue "
                       "installed with it)."),
        QStringLiteral("DIR"));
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
// desktop to start: both print and end the program.
void answerHelpOrVersion(int argc, char** argv)
{
    QCommandLineParser parser;
    describeOptions(parser);
    // Options of the windowed application (-platform, -style ...) are unknown here; they do not matter yet.
    static_cast<void>(parser.parse(argumentsOf(argc, argv)));
    if (!parser.isSet(QStringLiteral("help")) && !parser.isSet(QStringLiteral("version"))) {
        return;
    }
    const QCoreApplication console(argc, argv);
    nameTheProgram();
    parser.process(console);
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

} // namespace

int main(int argc, char** argv)
{
    answerHelpOrVersion(argc, argv);
    morvane::prepareWebEngineEnvironment();
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    nameTheProgram();
    // The hidden main window decides when the program ends, once it has saved its settings.
    QApplication::setQuitOnLastWindowClosed(false);

    QCommandLineParser parser;
    describeOptions(parser);
    parser.process(app);
    refuseArguments(parser);

    morvane::Application program(dataFolderFrom(parser));
    QObject::connect(&program, &morvane::Application::ended, &app, &QCoreApplication::quit);
    program.start();
    return QApplication::exec();
}
