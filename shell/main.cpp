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

namespace {

QString dataFolderFrom(const QCommandLineParser& parser, const QCommandLineOption& data)
{
    if (parser.isSet(data)) {
        return parser.value(data);
    }
    return QFile::decodeName(QByteArray::fromStdString(morvane::defaultDataFolder()));
}

} // namespace

int main(int argc, char** argv)
{
    morvane::prepareWebEngineEnvironment();
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("morvane"));
    QApplication::setApplicationVersion(QLatin1String(morvane::kVersionText));
    // The hidden main window decides when the program ends, once it has saved its settings.
    QApplication::setQuitOnLastWindowClosed(false);

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Browses and searches the catalogue of bands."));
    parser.addHelpOption();
    parser.addVersionOption();
    const QCommandLineOption data(QStringLiteral("data"),
                                  QStringLiteral("Open the catalogue in DIR (default: 'orlentis' beside the program)."),
                                  QStringLiteral("DIR"));
    parser.addOption(data);
    parser.process(app);
    if (!parser.positionalArguments().isEmpty()) {
        parser.showHelp(1);
    }

    morvane::Application program(dataFolderFrom(parser, data));
    QObject::connect(&program, &morvane::Application::ended, &app, &QCoreApplication::quit);
    program.start();
    return QApplication::exec();
}
