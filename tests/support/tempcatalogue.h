#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace morvane::testkit {

// A catalogue data folder of its own for one test, removed when the test ends.
class TempCatalogue final {
public:
    TempCatalogue();
    // Starts as a copy of tests/fixtures/<fixture>.
    explicit TempCatalogue(std::string_view fixture);
    ~TempCatalogue();
    // `folder`, made elsewhere, taken as one test's own: it is removed when the test ends too.
    static std::unique_ptr<TempCatalogue> adopt(std::string folder);
    TempCatalogue(const TempCatalogue&) = delete;
    TempCatalogue& operator=(const TempCatalogue&) = delete;

    const std::string& folder() const { return folder_; }
    std::string path(std::string_view name) const;

    // Writes `bytes` exactly as given (creating folders on the way).
    void write(std::string_view name, std::string_view bytes) const;
    void makeFolder(std::string_view name) const;
    // A named pipe (FIFO) that no one writes to or reads from.
    void makePipe(std::string_view name) const;
    // A socket's name, with nothing listening behind it.
    void makeSocket(std::string_view name) const;
    // A file that claims `size` bytes while taking no room on the disk: none of it was ever written.
    void makeSparse(std::string_view name, std::uint64_t size) const;
    void remove(std::string_view name) const;
    std::string read(std::string_view name) const;
    bool exists(std::string_view name) const;

    // The lines joined with CR LF, each line ended.
    static std::string crlf(std::initializer_list<std::string_view> lines);

private:
    struct Adopted {};
    TempCatalogue(Adopted, std::string folder)
        : folder_(std::move(folder))
    {
    }

    std::string folder_;
};

// Enough "../" to climb from any test folder to the root, where more of them stay: a list line
// that reaches a file anywhere, such as "dev/zero" after it.
std::string pathToRoot();

// The bytes of a file; fails the current test when it cannot be read.
std::string readBytes(const std::string& path);

// tests/<relative>, in the source tree.
std::string sourcePath(std::string_view relative);

} // namespace morvane::testkit
