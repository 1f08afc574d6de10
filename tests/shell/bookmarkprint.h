#pragma once

#include "shell/bookmarks/bookmarkstore.h"

#include <ostream>

// How a failing test shows the bookmarks and the texts it compares: as the reader reads them.
QT_BEGIN_NAMESPACE
inline void PrintTo(const QString& text, std::ostream* out)
{
    *out << '"' << text.toStdString() << '"';
}
QT_END_NAMESPACE

namespace morvane {

inline void PrintTo(const Bookmark& bookmark, std::ostream* out)
{
    *out << "{\"" << bookmark.title.toStdString() << "\", " << bookmark.address.toString().toStdString();
    if (!bookmark.catalogue.isEmpty()) {
        *out << ", in " << bookmark.catalogue.toStdString();
    }
    *out << '}';
}

} // namespace morvane
