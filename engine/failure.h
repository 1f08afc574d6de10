#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <utility>
#include <variant>

namespace morvane {

enum class FailureKind {
    FileNotFound,     // the file is missing but its folder exists
    FileAlreadyOpen,  // the file is already open in this run (same device and inode)
    BadFileMode,      // a file used in a mode that does not allow the operation
    ReadPastEnd,      // a line read after the end of a file
    OtherFileFailure, // folder missing, a folder named as a file, no access, a write that failed ...
    MalformedLine,    // a page line whose marker is not followed by its closing text
};

enum class FileAccess { Read, Write };

// Why a search run stopped early. `file` is relative to the data folder.
struct Failure {
    FailureKind kind = FailureKind::OtherFileFailure;
    std::string file{};
    long line = 0;                     // page line number, counted from 1, for MalformedLine
    FileAccess access = FileAccess::Read;
    std::error_code cause{};           // the system's reason, for OtherFileFailure
    std::string missingText{};         // the closing text that was not found, for MalformedLine

    friend bool operator==(const Failure&, const Failure&) = default;
};

// A file that could not be used, for the system's reason `cause`.
Failure fileFailure(std::string file, FileAccess access, std::error_code cause);

// The system's reason for the call that failed last.
std::error_code lastSystemError();

// Empty on success.
using Status = std::optional<Failure>;

template <class T>
class [[nodiscard]] Expected {
public:
    Expected(T value) : state_(std::move(value)) {}
    Expected(Failure failure) : state_(std::move(failure)) {}

    explicit operator bool() const { return std::holds_alternative<T>(state_); }
    T& operator*() { return std::get<T>(state_); }
    const T& operator*() const { return std::get<T>(state_); }
    T* operator->() { return &std::get<T>(state_); }
    const Failure& failure() const { return std::get<Failure>(state_); }

private:
    std::variant<T, Failure> state_;
};

// The words a reader sees for a failure, shared by the Search dialog and morvane-search.
// `dataFolder`, when given, is named where the words speak of the catalogue folder.
std::string describeFailure(const Failure& failure, std::string_view dataFolder = {});

} // namespace morvane
