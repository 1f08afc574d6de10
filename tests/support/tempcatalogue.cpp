/*
 * Builds a folder under the system's temporary directory and fills it with whatever a test needs:
 * plain files, pipes, sockets or sparse files. Each maker turns a name relative to the folder into
 * a full path through path(), and throws when the system refuses. The destructor removes the
 * folder with all it holds, whether it was created here or adopted.
 */
#include "tests/support/tempcatalogue.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <fcntl.h>
#include <stdexcept>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace morvane::testkit {
namespace fs = std::filesystem;

TempCatalogue::TempCatalogue()
{
    std::string pattern = (fs::temp_directory_path() / "morvane-test-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) {
        throw std::runtime_error("cannot create a temporary folder");
    }
    folder_ = pattern;
}

// Once the delegated constructor has finished, the object counts as built, so a copy that throws
// still runs the destructor and removes the new folder.
TempCatalogue::TempCatalogue(std::string_view fixture)
    : TempCatalogue()
{
    fs::copy(sourcePath("fixtures/" + std::string(fixture)), folder_, fs::copy_options::recursive);
}

std::unique_ptr<TempCatalogue> TempCatalogue::adopt(std::string folder)
{
    // make_unique could not reach the private constructor.
    return std::unique_ptr<TempCatalogue>(new TempCatalogue(Adopted{}, std::move(folder)));
}

TempCatalogue::~TempCatalogue()
{
    std::error_code ignored;
    // A test may have taken its own rights to the folder away, and removal needs them back. The
    // error code keeps a failure from throwing out of the destructor.
    fs::permissions(folder_, fs::perms::owner_all, fs::perm_options::add, ignored);
    fs::remove_all(folder_, ignored);
}

std::string TempCatalogue::path(std::string_view name) const
{
    return folder_ + "/" + std::string(name);
}

void TempCatalogue::write(std::string_view name, std::string_view bytes) const
{
    const fs::path file = path(name);
    fs::create_directories(file.parent_path());
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out) {
        throw std::runtime_error("cannot write " + file.string());
    }
}

void TempCatalogue::makeFolder(std::string_view name) const
{
    fs::create_directories(path(name));
}

void TempCatalogue::makePipe(std::string_view name) const
{
    if (::mkfifo(path(name).c_str(), 0644) != 0) {
        throw std::runtime_error("cannot make the pipe " + path(name));
    }
}

void TempCatalogue::makeSocket(std::string_view name) const
{
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const std::string where = path(name);
    // Room must stay for the closing zero, which comes from the zeroed struct because copy() adds
    // none: where sun_path has 108 bytes, the longest path is 107.
    if (where.size() >= sizeof address.sun_path) {
        throw std::runtime_error("socket path too long: " + where);
    }
    where.copy(address.sun_path, where.size());
    const int socket = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    const bool bound = socket >= 0 && ::bind(socket, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    // Closing the descriptor leaves the bound name in the folder.
    if (socket >= 0) {
        ::close(socket);
    }
    if (!bound) {
        throw std::runtime_error("cannot make the socket " + where);
    }
}

void TempCatalogue::makeSparse(std::string_view name, std::uint64_t size) const
{
    const int file = ::open(path(name).c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    // Growing an empty file this way leaves a hole that reads as zeros.
    const bool sized = file >= 0 && ::ftruncate(file, static_cast<off_t>(size)) == 0;
    if (file >= 0) {
        ::close(file);
    }
    if (!sized) {
        throw std::runtime_error("cannot size " + path(name));
    }
}

void TempCatalogue::remove(std::string_view name) const
{
    fs::remove_all(path(name));
}

std::string TempCatalogue::read(std::string_view name) const
{
    return readBytes(path(name));
}

bool TempCatalogue::exists(std::string_view name) const
{
    return fs::exists(path(name));
}

std::string TempCatalogue::crlf(std::initializer_list<std::string_view> lines)
{
    std::string text;
    for (const std::string_view line : lines) {
        text += line;
        text += "\r\n";
    }
    return text;
}

std::string pathToRoot()
{
    std::string climb;
    // From /tmp/morvane-test-abc123 two climbs reach the root, and the other 38 stay there.
    for (int i = 0; i < 40; ++i) {
        climb += "../";
    }
    return climb;
}

std::string readBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    // Not fatal: after the failure is recorded, the caller gets an empty string.
    EXPECT_TRUE(in.good()) << "cannot read " << path;
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::string sourcePath(std::string_view relative)
{
    return std::string(MORVANE_TEST_SOURCE_DIR) + "/" + std::string(relative);
}

} // namespace morvane::testkit
