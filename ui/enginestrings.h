#pragma once

#include "engine/text/windows1252.h"

#include <QByteArray>
#include <QFile>
#include <QString>

#include <string>
#include <string_view>

namespace morvane {

// The engine speaks in bytes and the windows in Qt's strings; each crossing goes through one of
// these, named by what the bytes are.

// The engine's words (its messages, the scope table's captions) are Windows-1252 bytes, since the
// file names in them come from the catalogue's file lists.
inline QString fromEngine(std::string_view text)
{
    return QString::fromStdString(decodeWindows1252(text));
}

// A path as the engine opens it: in the file system's own encoding.
inline std::string systemPathOf(const QString& path)
{
    return QFile::encodeName(path).toStdString();
}

// A path the engine made, as the windows show and use it.
inline QString pathFromSystem(const std::string& path)
{
    return QFile::decodeName(QByteArray::fromStdString(path));
}

} // namespace morvane
