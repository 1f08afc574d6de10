#pragma once

#include <QString>

namespace morvane {

// What the reader asked of the program on its command line.
struct CommandLine {
    QString dataFolder;   // the catalogue to open
    QString platform;     // the window system Qt is told to start with -platform, or ""
    QString display;      // the X display Qt is told to show the windows on with -display, or ""
    bool verbose = false; // whether the web engine and the pages are to say on standard error what they tell
};

// Reads the program's arguments before the window system is started, so that nothing here needs a
// desktop. --help, --help-all and --version are answered, and an argument the program does not
// understand is refused with a line that names it; both end the program. The options of Qt's
// windowed application (-platform, -style ...) are let through, for it to take when it starts.
CommandLine readCommandLine(int& argc, char** argv);

// Ends the program, with one line that says so and how to run it without a desktop, where the
// window system about to be started has no display to show the windows on: the windowed
// application would end it with a report of its own.
void requireDisplay(const CommandLine& commandLine, const char* program);

} // namespace morvane
