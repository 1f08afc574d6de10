#pragma once

namespace morvane::testkit {

// While it lives, this thread's files are opened as by a reader who owns none of them: run as
// root, whom permissions do not stop, as the user "nobody"; otherwise as the present user.
class ReaderFileAccess final {
public:
    ReaderFileAccess();
    ~ReaderFileAccess();
    ReaderFileAccess(const ReaderFileAccess&) = delete;
    ReaderFileAccess& operator=(const ReaderFileAccess&) = delete;

private:
    bool changed_ = false;
};

} // namespace morvane::testkit
