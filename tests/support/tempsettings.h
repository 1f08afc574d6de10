#pragma once

#include "tests/support/scopedenvironment.h"

#include <QByteArray>
#include <QTemporaryDir>
#include <QString>

#include <functional>

class QSettings;

namespace morvane::testkit {

// Points the reader's settings folder ($XDG_CONFIG_HOME, where Morvane.conf is) and the reader's
// data ($XDG_DATA_HOME, where the bookmarks are) at a folder of its own for one test, so the
// reader's real ones are never read or written.
class TempSettings final {
public:
    TempSettings();

    // The saved value of `key` in the program's section, or "" when there is none.
    QString stored(const QString& key) const;
    void store(const QString& key, const QString& value) const;
    bool hasAny() const;
    // The folder that stands for $XDG_DATA_HOME.
    QString dataHome() const;
    // The settings file, which the program reads and writes.
    QString file() const;
    // The settings file as written.
    QByteArray fileBytes() const;

private:
    // Qt's settings on a copy of the file of their own: Qt keeps what it read of a file for other
    // settings objects of the same file, and would not see what the program wrote since. With
    // `changed`, the copy is written back.
    void onCopy(const std::function<void(QSettings&)>& use, bool changed) const;

    QTemporaryDir folder_;
    ScopedEnvironment configHome_;
    ScopedEnvironment dataHome_;
};

} // namespace morvane::testkit
