#include "tests/support/tempcatalogue.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace morvane::testing {
namespace fs = std::filesystem;

TempCatalogue::TempCatalogue()
{
    std::string pattern = (fs::temp_directory_path() / "morvane-test-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) {
        throw std::runtime_error("cannot create a temporary folder");
    }
    folder_ = pattern;
}

TempCatalogue::TempCatalogue(std::string_view fixture) : TempCatalogue()
{
    fs::copy(sourcePath("fixtures/" + std::string(fixture)), folder_, fs::copy_options::recursive);
}

TempCatalogue::~TempCatalogue()
{
    std::error_code ignored;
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

std::string readBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    EXPECT_TRUE(in.good()) << "cannot read " << path;
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::string sourcePath(std::string_view relative)
{
    return std::string(MORVANE_TEST_SOURCE_DIR) + "/" + std::string(relative);
}

} // namespace morvane::testing
