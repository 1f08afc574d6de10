#pragma once

#include "tests/support/scopedenvironment.h"
#include "tests/support/tempcatalogue.h"

#include <string>

namespace morvane::testkit {

// A cache folder of the reader's own for one test, named by XDG_CACHE_HOME while it lives, and
// removed when the test ends. Run as root, it belongs to the user "nobody", the reader that
// ReaderFileAccess and runAsReader play; otherwise to the present user. A closed one cannot be
// written to by its reader.
class ReaderCache final {
public:
    enum class Access { Open, Closed };

    explicit ReaderCache(Access access = Access::Open);
    ~ReaderCache();
    ReaderCache(const ReaderCache&) = delete;
    ReaderCache& operator=(const ReaderCache&) = delete;

    const std::string& folder() const { return folder_.folder(); }
    std::string path(std::string_view name) const { return folder_.path(name); }

    // The setting that names the cache for a program started from the test.
    std::string setting() const { return "XDG_CACHE_HOME=" + folder(); }

private:
    TempCatalogue folder_;
    ScopedEnvironment named_;
};

// Whether the file at `path` belongs to the reader of ReaderCache.
bool belongsToTheReader(const std::string& path);

} // namespace morvane::testkit
