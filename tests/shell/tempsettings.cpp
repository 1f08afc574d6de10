/*
 * Reads and writes the program's settings inside a temporary folder that lasts for one test. The
 * constructor redirects the paths, so it must run before the code under test opens any settings.
 * Each access opens the settings anew under the same names, which lets a test plant values for
 * that code and look at what it saved.
 */
#include "tests/shell/tempsettings.h"

#include "shell/productname.h"
#include "shell/windowsettings.h"

#include <QFile>
#include <QSettings>

#include <gtest/gtest.h>

namespace morvane::testing {
namespace {

// The program's settings as a whole, where the windows keep theirs.
QSettings programSettings()
{
    return QSettings(productName(), productName());
}

QString inSection(const QString& key)
{
    return QLatin1String(WindowSettings::kSection) + u'/' + key;
}

} // namespace

// `folder_` is declared before `dataHome_`, so the folder exists when its path goes into the
// variable; swapping the two members would use it before it is built.
TempSettings::TempSettings()
    : dataHome_("XDG_DATA_HOME", QFile::encodeName(folder_.filePath(QStringLiteral("data"))).toStdString())
{
    EXPECT_TRUE(folder_.isValid());
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, folder_.path());
}

QString TempSettings::stored(const QString& key) const
{
    return programSettings().value(inSection(key)).toString();
}

void TempSettings::store(const QString& key, const QString& value) const
{
    programSettings().setValue(inSection(key), value);
}

bool TempSettings::hasAny() const
{
    return !programSettings().allKeys().isEmpty();
}

QString TempSettings::dataHome() const
{
    return folder_.filePath(QStringLiteral("data"));
}

QByteArray TempSettings::fileBytes() const
{
    QFile file(programSettings().fileName());
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << "no settings file " << file.fileName().toStdString();
    return file.readAll();
}

} // namespace morvane::testing
