/*
 * Reads the program's arguments into a CommandLine and checks that there is a display to show
 * windows on. Parsing needs no application object, so help, version and errors can be dealt with
 * on a console, and each of these ends the process. The same option table serves both parsing and
 * help; only the visibility of Qt's options differs. requireDisplay takes the CommandLine that
 * readCommandLine returned, so it comes second.
 */
#include "shell/commandline.h"

#include "engine/files/datafolder.h"
#include "engine/version.h"
#include "ui/enginestrings.h"

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFile>
#include <QStringList>

#include <array>
#include <cstdio>
#include <cstdlib>

namespace morvane {
namespace {

// The options Qt's windowed application takes out of the arguments for itself as it starts; the
// program lets them through and shows them in the help with --help-all. Those without a value name
// take no value.
struct QtOption {
    const char* name;
    const char* valueName;
    const char* description;
};

constexpr std::array kQtOptions{
    QtOption{"platform", "name", "The window system to show the windows on: xcb, wayland, offscreen ..."},
    QtOption{"platformpluginpath", "path", "The folder to load the window system plugins from."},
    QtOption{"platformtheme", "name", "The desktop theme to follow."},
    QtOption{"plugin", "name", "An input device plugin to load as well."},
    QtOption{"display", "display", "The X display to show the windows on, in place of $DISPLAY."},
    QtOption{"qwindowgeometry", "geometry", "The first window's size and place, as WIDTHxHEIGHT+LEFT+TOP."},
    QtOption{"geometry", "geometry", "The same, on X11."},
    QtOption{"qwindowtitle", "title", "The first window's title."},
    QtOption{"qwindowicon", "icon", "The windows' icon."},
    QtOption{"style", "style", "The widget style: Fusion, Windows ..."},
    QtOption{"stylesheet", "file", "A style sheet for the widgets."},
    QtOption{"session", "id", "The desktop session to restore the program in."},
    QtOption{"reverse", nullptr, "Lays the windows out from right to left."},
    QtOption{"widgetcount", nullptr, "Tells at the end how many widgets there were."},
    QtOption{"sync", nullptr, "Speaks to the X server synchronously, for debugging."},
    QtOption{"nograb", nullptr, "Never grabs the mouse or the keyboard, for debugging."},
    QtOption{"dograb", nullptr, "Grabs them, where a debugger would keep them from it."},
};

// These names both declare the options and look them up afterwards. kPlatform and kDisplay must
// match entries of kQtOptions, because the parser finds a value only under a declared name.
const QString kHelp = QStringLiteral("help");
const QString kHelpAll = QStringLiteral("help-all");
const QString kVersion = QStringLiteral("version");
const QString kData = QStringLiteral("data");
const QString kVerbose = QStringLiteral("verbose");
const QString kPlatform = QStringLiteral("platform");
const QString kDisplay = QStringLiteral("display");

void nameTheProgram()
{
    QCoreApplication::setApplicationName(QStringLiteral("morvane"));
    QCoreApplication::setApplicationVersion(QLatin1String(kVersionText));
}

QCommandLineOption qtOption(const QtOption& option, bool shown)
{
    QCommandLineOption described(QLatin1String(option.name), QLatin1String(option.description));
    if (option.valueName != nullptr) {
        described.setValueName(QLatin1String(option.valueName));
    }
    // Hiding affects the help text alone; the parser still accepts the option.
    if (!shown) {
        described.setFlags(QCommandLineOption::HiddenFromHelp);
    }
    return described;
}

void describeOptions(QCommandLineParser& parser, bool showQtOptions)
{
    parser.setApplicationDescription(QStringLiteral("Browses and searches the catalogue of bands."));
    // Qt's own options are words after a single dash (-platform).
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    // Help and version are declared as ordinary options, so parsing merely records them and
    // readCommandLine chooses when to act on them.
    parser.addOption(QCommandLineOption({QStringLiteral("h"), kHelp}, QStringLiteral("Displays this help.")));
    parser.addOption(QCommandLineOption(kHelpAll,
                                        QStringLiteral("Displays this help with the options of the Qt toolkit.")));
    parser.addOption(QCommandLineOption({QStringLiteral("v"), kVersion}, QStringLiteral("Displays the version.")));
    parser.addOption(QCommandLineOption(
        kData,
        QStringLiteral("Open the catalogue in DIR (default: 'orlentis' beside the program, else the catalogue "
                       "installed with it)."),
        QStringLiteral("DIR")));
    parser.addOption(
        QCommandLineOption(kVerbose, QStringLiteral("Say on standard error what the web engine and the pages tell.")));
    for (const QtOption& option : kQtOptions) {
        parser.addOption(qtOption(option, showQtOptions));
    }
}

// Keeps the program's name as the first element, which the parser expects and skips. decodeName
// uses the encoding of file names, so a folder given to --data reaches the file functions under
// the right name.
QStringList argumentsOf(int argc, char** argv)
{
    QStringList arguments;
    for (int i = 0; i < argc; ++i) {
        arguments.append(QFile::decodeName(argv[i]));
    }
    return arguments;
}

// The help names the program as it was started, which only an application object knows.
[[noreturn]] void showHelp(int& argc, char** argv, bool withQtOptions)
{
    // A console application object is enough here, so the help can be shown without a display.
    const QCoreApplication console(argc, argv);
    QCommandLineParser parser;
    // A new parser is needed because the caller's was described with Qt's options hidden.
    describeOptions(parser, withQtOptions);
    parser.showHelp(EXIT_SUCCESS);
}

[[noreturn]] void showVersion()
{
    std::printf("morvane %s\n", kVersionText);
    std::exit(EXIT_SUCCESS);
}

// One line that names what was not understood, and one that tells where to learn what would be.
[[noreturn]] void refuse(const QString& problem)
{
    std::fprintf(stderr, "morvane: %s\nRun 'morvane --help' for the options it takes.\n", qPrintable(problem));
    std::exit(EXIT_FAILURE);
}

QString dataFolderFrom(const QCommandLineParser& parser)
{
    if (parser.isSet(kData)) {
        // When --data is repeated, the last one counts.
        return parser.value(kData);
    }
    return pathFromSystem(defaultDataFolder());
}

} // namespace

// The order of the checks sets which one wins. Parse errors come first, so --help beside an
// unknown option is refused; help goes before version, and both go before stray arguments, so
// "--version extra" still prints the version. What is returned has passed every check.
CommandLine readCommandLine(int& argc, char** argv)
{
    nameTheProgram();
    QCommandLineParser parser;
    describeOptions(parser, false);
    // parse() reports failure instead of exiting, for an unknown option or one that lacks its
    // value, which leaves the wording and the exit to refuse().
    if (!parser.parse(argumentsOf(argc, argv))) {
        refuse(parser.errorText());
    }
    if (parser.isSet(kHelp) || parser.isSet(kHelpAll)) {
        showHelp(argc, argv, parser.isSet(kHelpAll));
    }
    if (parser.isSet(kVersion)) {
        showVersion();
    }
    if (const QStringList extra = parser.positionalArguments(); !extra.isEmpty()) {
        refuse(QStringLiteral("unknown argument '%1'").arg(extra.first()));
    }
    // "--data=" parses without error and counts as set, with an empty value, so it has to be
    // caught here. Past this point a set --data has text in it.
    if (parser.isSet(kData) && parser.value(kData).isEmpty()) {
        refuse(QStringLiteral("the option --data names no folder"));
    }
    // The platform and display stay empty when not given, and requireDisplay reads that as a sign
    // to look at the environment.
    return CommandLine{dataFolderFrom(parser), parser.value(kPlatform), parser.value(kDisplay), parser.isSet(kVerbose)};
}

// Returns when windows may be possible and ends the program with a hint when they clearly are not.
// It looks only at options and environment variables and does not try to connect, so a DISPLAY
// that names a dead server still passes.
void requireDisplay(const CommandLine& commandLine, const char* program)
{
    // Qt starts the window system the command line or QT_QPA_PLATFORM names; else Wayland where the
    // session is one, and X11 otherwise.
    QString platform = commandLine.platform.isEmpty() ? qEnvironmentVariable("QT_QPA_PLATFORM") : commandLine.platform;
    if (platform.isEmpty()) {
        // WAYLAND_DISPLAY counts as soon as it is set, even to nothing, whereas DISPLAY below must
        // have a value.
        if (qEnvironmentVariableIsSet("WAYLAND_DISPLAY") || qEnvironmentVariable("XDG_SESSION_TYPE") == u"wayland") {
            return;
        }
        platform = QStringLiteral("xcb");
    }
    // Only plain xcb needs an X display. "-platform offscreen" returns here with no display at
    // all, and so does "-display :1" on xcb with DISPLAY unset.
    if (platform != u"xcb" || !commandLine.display.isEmpty() || !qEnvironmentVariableIsEmpty("DISPLAY")) {
        return;
    }
    std::fprintf(stderr,
                 "morvane: there is no display to show the window on (DISPLAY is not set); without a desktop, run "
                 "it in a virtual one: xvfb-run -a %s\n",
                 program);
    std::exit(EXIT_FAILURE);
}

} // namespace morvane
