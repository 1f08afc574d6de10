#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <type_traits>
#include <utility>
#include <variant>

namespace morvane {

enum class FailureKind {
    FileNotFound,     // the file is missing but its folder exists
    FileAlreadyOpen,  // the file is already open in this run (same device and inode), or another search writes it
    BadFileMode,      // a file used in a mode that does not allow the operation
    ReadPastEnd,      // a line read after the end of a file
    OtherFileFailure, // folder missing, a folder named as a file, no access, a write that failed ...
    MalformedLine,    // a page line whose marker is not followed by its closing text
};

enum class FileAccess { Read, Write };

// Why a file that the system would open is not used: causes of their own, beside the system's.
enum class FileRefusal {
    SymbolicLink = 1, // the result page's name is a symbolic link: a page is never written through one
    HardLink,         // the result page has other names too, so writing it would change another file
    Pipe,             // a named pipe, a device or a socket: none is a page, a list or a result page,
    Device,           // and opening or reading one may wait for ever or never end
    Socket,
    TooLarge,           // a page or a file list larger than kLargestReadFile
    NulInName,          // a name that holds a NUL byte, which no file name can
    OthersFolder,       // a folder of the reader's own, as its name says, that another user owns
    OpenToOthers,       // a folder of the reader's own that others may write into
    OthersFile,         // a file of the reader's own, as its name says, that another user owns
    LinkToNothing,      // a link to a file of the reader's own that leads to no file
    TooLargeReaderFile, // a file of the reader's own larger than kLargestReaderFile
    SecondName,         // a catalogue file that has another name too, which may lie outside the catalogue
};

// A page or a file list larger than this is refused before any of it is read.
inline constexpr std::uint64_t kLargestReadFile = std::uint64_t{256} << 20;

// The files the program keeps for the reader, its settings and its bookmarks, are at most this
// large; a larger one is no file of the program's.
inline constexpr std::uint64_t kLargestReaderFile = std::uint64_t{64} << 20;

std::error_code make_error_code(FileRefusal refusal);

} // namespace morvane

template <>
struct std::is_error_code_enum<morvane::FileRefusal> : std::true_type {
};

namespace morvane {

// Why a search run stopped early. `file` is relative to the data folder.
struct Failure {
    FailureKind kind = FailureKind::OtherFileFailure;
    std::string file{};
    long line = 0; // page line number, counted from 1, for MalformedLine
    FileAccess access = FileAccess::Read;
    std::error_code cause{};   // the system's reason or a FileRefusal, for OtherFileFailure
    std::string missingText{}; // the closing text that was not found, for MalformedLine
    // For a result page that could go neither into the catalogue folder nor into a folder of the
    // reader's own: the folder of the reader's own that was refused, in full, and why; empty when
    // none was.
    std::string readersFolder{};
    std::error_code readersFolderCause{};

    friend bool operator==(const Failure&, const Failure&) = default;
};

// A file that could not be used, for the system's reason `cause`.
Failure fileFailure(std::string file, FileAccess access, std::error_code cause);

// The system's reason for the call that failed last.
std::error_code lastSystemError();

// What a step that may fail gives back: that it was done, or the failure that stopped it. It is
// asked which by name, never as a bool, so that no test of it reads backwards; and it is not to be
// dropped: a caller to whom the failure does not matter says so with (void).
class [[nodiscard]] Completion {
public:
    // Done.
    Completion() = default;
    Completion(Failure failure)
        : failure_(std::move(failure))
    {
    }
    // Done, unless `failure` holds one.
    explicit Completion(std::optional<Failure> failure)
        : failure_(std::move(failure))
    {
    }

    bool failed() const { return failure_.has_value(); }
    // Why it failed; only when it did.
    const Failure& failure() const { return *failure_; }

private:
    std::optional<Failure> failure_;
};

// A value, or why there is none: a failure of a run, or a system's reason.
template <class T, class E = Failure>
class [[nodiscard]] Expected {
public:
    Expected(T value)
        : state_(std::move(value))
    {
    }
    Expected(E failure)
        : state_(std::move(failure))
    {
    }

    explicit operator bool() const { return std::holds_alternative<T>(state_); }
    T& operator*() { return std::get<T>(state_); }
    const T& operator*() const { return std::get<T>(state_); }
    T* operator->() { return &std::get<T>(state_); }
    const T* operator->() const { return &std::get<T>(state_); }
    const E& failure() const { return std::get<E>(state_); }

private:
    std::variant<T, E> state_;
};

// The words a message gives for a system's reason or a refusal ("it is a folder, not a file").
std::string describeCause(const std::error_code& cause);

// The longest name a message quotes whole; a longer one keeps its start and its end with an
// ellipsis between, so that a message stays readable however long a list line is.
inline constexpr std::size_t kLongestQuotedName = 200;

// The words a reader sees for a failure, shared by the Search dialog and morvane-search. Like the
// file names in them, they are Windows-1252 bytes. `dataFolder`, when given, is named where the
// words speak of the catalogue folder; it is taken in the file system's encoding, UTF-8.
std::string describeFailure(const Failure& failure, std::string_view dataFolder = {});

} // namespace morvane
