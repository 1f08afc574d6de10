#pragma once

#include "engine/files/failure.h"

#include <string>
#include <string_view>
#include <system_error>

namespace morvane {

// The files the program keeps for the reader: its settings and its bookmarks. They are the
// reader's, yet another program, a sync tool or a broken disk may leave anything in their place,
// so they are opened as the pages are, and written anew whole, never through a link to anything
// but a plain file of the reader's own.

// The whole of the reader's file at `path`, a link followed: a plain file of at most
// kLargestReaderFile bytes. A folder, a named pipe, a device or a socket is refused without
// waiting on it, and a larger file by its size before any of it is read. A missing file is
// no_such_file_or_directory, and so is one whose path leads through a file.
Expected<std::string, std::error_code> readReaderFile(const std::string& path);

// Makes `bytes` the whole of the reader's file at `path`, as SystemFolder::replaceOwnFile() does:
// a missing file is made, and so is every missing folder on the way to it, for the reader alone.
std::error_code writeReaderFile(const std::string& path, std::string_view bytes);

} // namespace morvane
