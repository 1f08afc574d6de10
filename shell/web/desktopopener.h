#pragma once

#include <QUrl>

#include <string>
#include <string_view>
#include <sys/types.h>

namespace morvane {

// Opens addresses that lead out of the catalogue in the desktop's own programs, a web address in
// the browser, a mail address in the mail program, as `xdg-open` chooses. The program itself has
// left the network (NetworkIsolation), and every program it starts would be as cut off; the opener
// is a small process of the program's own, started while the program still has the network, that
// keeps it and starts the launcher for each address handed to it over a socket, with the address
// as its one argument, no shell between. It takes an absolute address written in printable ASCII
// of at most kLongestAddress bytes and nothing else, whatever the program sends.
//
// The process ends when the program lets go of the opener or ends itself.
class DesktopOpener final {
public:
    static constexpr const char* kLauncher = "xdg-open";
    static constexpr std::size_t kLongestAddress = 8192;

    // Starts the opener process. Call while the process has one thread only, as fork() asks.
    explicit DesktopOpener(std::string launcher = kLauncher);
    ~DesktopOpener();
    DesktopOpener(const DesktopOpener&) = delete;
    DesktopOpener& operator=(const DesktopOpener&) = delete;

    bool isRunning() const { return channel_ >= 0; }

    // Hands `url` to the opener; false when there is none or it is gone.
    bool open(const QUrl& url) const;

    // Whether the opener takes `address`.
    static bool takes(std::string_view address);

    // The opener the program's pages and address box hand their outside addresses to, from now on;
    // nullptr for none.
    static void serveTheProgram(const DesktopOpener* opener);

private:
    [[noreturn]] static void serve(int channel, const std::string& launcher);
    static void launch(const std::string& launcher, const std::string& address);

    int channel_ = -1;
    pid_t pid_ = -1;
};

// Hands `url` to the desktop: through the program's opener where it has one, otherwise as Qt does
// itself.
void openOnDesktop(const QUrl& url);

} // namespace morvane
