#pragma once

#include <QByteArray>
#include <QTemporaryDir>
#include <QString>

namespace morvane::testing {

// Points the per-user settings at a folder of its own for one test, so the reader's real settings
// are never read or written.
class TempSettings final {
public:
    TempSettings();

    // The saved value of `key` in the program's section, or "" when there is none.
    QString stored(const QString& key) const;
    void store(const QString& key, const QString& value) const;
    bool hasAny() const;
    // The settings file as written.
    QByteArray fileBytes() const;

private:
    QTemporaryDir folder_;
};

} // namespace morvane::testing
