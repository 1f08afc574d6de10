/*
 * Redirects the two XDG variables to a temporary folder and lets a test read or change the
 * settings file there. stored(), store() and hasAny() go through onCopy(), which opens a private
 * copy with QSettings and writes it back only for store(). fileBytes() reads the real file
 * directly.
 */
#include "tests/support/tempsettings.h"

#include "shell/productname.h"
#include "shell/settings/windowsettings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>

#include <gtest/gtest.h>

namespace morvane::testkit {
namespace {

QString inSection(const QString& key)
{
    return QLatin1String(WindowSettings::kSection) + u'/' + key;
}

std::string systemPathOf(const QString& path)
{
    return QFile::encodeName(path).toStdString();
}

} // namespace

// folder_ is declared before the two variables, so its path exists when they are set, and they get
// their old values back before it is removed.
TempSettings::TempSettings()
    : configHome_("XDG_CONFIG_HOME", systemPathOf(folder_.filePath(QStringLiteral("config")))),
      dataHome_("XDG_DATA_HOME", systemPathOf(folder_.filePath(QStringLiteral("data"))))
{
    EXPECT_TRUE(folder_.isValid());
}

void TempSettings::onCopy(const std::function<void(QSettings&)>& use, bool changed) const
{
    QTemporaryDir copyFolder;
    const QString copy = copyFolder.filePath(QStringLiteral("copy.conf"));
    // With no settings file yet, QSettings starts out empty.
    if (QFile::exists(file())) {
        EXPECT_TRUE(QFile::copy(file(), copy));
    }
    {
        // The inner block ends the QSettings object, whose destructor writes pending changes to
        // the copy, before the copy is read below.
        QSettings settings(copy, QSettings::IniFormat);
        use(settings);
    }
    if (changed) {
        EXPECT_TRUE(QDir().mkpath(QFileInfo(file()).absolutePath()));
        // QFile::copy refuses to replace an existing file.
        QFile::remove(file());
        EXPECT_TRUE(QFile::copy(copy, file()));
    }
}

QString TempSettings::stored(const QString& key) const
{
    QString value;
    onCopy([&](QSettings& settings) { value = settings.value(inSection(key)).toString(); }, false);
    return value;
}

void TempSettings::store(const QString& key, const QString& value) const
{
    onCopy([&](QSettings& settings) { settings.setValue(inSection(key), value); }, true);
}

bool TempSettings::hasAny() const
{
    bool any = false;
    onCopy([&](QSettings& settings) { any = !settings.allKeys().isEmpty(); }, false);
    return any;
}

QString TempSettings::dataHome() const
{
    return folder_.filePath(QStringLiteral("data"));
}

QString TempSettings::file() const
{
    return folder_.filePath(QStringLiteral("config/") + productName() + u'/' + productName() + QStringLiteral(".conf"));
}

QByteArray TempSettings::fileBytes() const
{
    QFile file(this->file());
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << "no settings file " << file.fileName().toStdString();
    return file.readAll();
}

} // namespace morvane::testkit
