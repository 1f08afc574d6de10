#include "tests/shell/tempsettings.h"

#include <QFile>
#include <QSettings>

#include <gtest/gtest.h>

namespace morvane::testing {
namespace {

const QString kProgram = QStringLiteral("Morvane");
const QString kSection = QStringLiteral("Settings/");

} // namespace

TempSettings::TempSettings()
{
    EXPECT_TRUE(folder_.isValid());
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, folder_.path());
}

QString TempSettings::stored(const QString& key) const
{
    return QSettings(kProgram, kProgram).value(kSection + key).toString();
}

void TempSettings::store(const QString& key, const QString& value) const
{
    QSettings(kProgram, kProgram).setValue(kSection + key, value);
}

bool TempSettings::hasAny() const
{
    return !QSettings(kProgram, kProgram).allKeys().isEmpty();
}

QByteArray TempSettings::fileBytes() const
{
    QFile file(QSettings(kProgram, kProgram).fileName());
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << "no settings file " << file.fileName().toStdString();
    return file.readAll();
}

} // namespace morvane::testing
