#pragma once

#include "engine/failure.h"

#include <cstdint>
#include <string>

namespace morvane {

// A regular file of a folder, opened for reading by its path inside the folder. The path is
// resolved with the folder held open, and what was opened is what is judged, so nothing outside
// the folder is ever reached, whatever links the folder holds or however its folders are swapped
// for links meanwhile. A FIFO cannot stall the open; a FIFO, a device or a folder is refused, and
// so is a file larger than kMaxSize.
class FolderFile final {
public:
    // As large as a catalogue page may be.
    static constexpr std::uint64_t kMaxSize = std::uint64_t{256} << 20;

    // How the path is kept inside the folder: by the kernel while it resolves the path, or, where
    // the kernel cannot (before Linux 5.6), by the real path of the file once it is open.
    enum class Confinement { Kernel, RealPath };

    // Opens `path`, relative to `folder`. A path that leads out of the folder fails with EXDEV, a
    // file that is not a regular one with EINVAL (EISDIR for a folder), one too large with EFBIG;
    // a missing file is FileNotFound. Kernel confinement falls back to the real path where the
    // kernel does not know it.
    static Expected<FolderFile> open(const std::string& folder, const std::string& path,
                                     Confinement confinement = Confinement::Kernel);

    FolderFile(FolderFile&& other) noexcept;
    FolderFile& operator=(FolderFile&& other) noexcept;
    FolderFile(const FolderFile&) = delete;
    FolderFile& operator=(const FolderFile&) = delete;
    ~FolderFile();

    int descriptor() const { return descriptor_; }
    std::uint64_t size() const { return size_; }

    // Hands the open descriptor to the caller, who closes it from then on.
    int release();

private:
    FolderFile(int descriptor, std::uint64_t size);

    int descriptor_ = -1;
    std::uint64_t size_ = 0;
};

} // namespace morvane
