#pragma once

#include <filesystem>

namespace morvane::test {

// A fresh folder under the system's temporary folder, removed with everything in it at the end.
class ScratchFolder final {
public:
    ScratchFolder();
    ~ScratchFolder();
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    const std::filesystem::path& path() const;

private:
    std::filesystem::path path_;
};

} // namespace morvane::test
