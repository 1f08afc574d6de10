#pragma once

#include "tests/support/scopedenvironment.h"

#include <QByteArray>
#include <QTemporaryDir>
#include <QString>

namespace morvane::testing {

// Points the per-user settings, and the reader's data ($XDG_DATA_HOME, where the bookmarks are), at a
// folder of its own for one test, so the reader's real ones are never read or written.
class TempSettings final {
public:
    TempSettings();

    // The saved value of `key` in the program's section, or "" when there is none.
    QString stored(const QString& key) const;
    void store(const QString& key, const QString& value) const;
    bool hasAny() const;
    // The folder that stands for $XDG_DATA_HOME.
    QString dataHome() const;
    // The settings file as written.
    QByteArray fileBytes() const;

private:
    QTemporaryDir folder_;
    ScopedEnvironment dataHome_;
};

} // namespace morvane::testing
