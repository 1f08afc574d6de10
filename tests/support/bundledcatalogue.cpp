/*
 * Copies the bundled catalogue into a temporary folder at construction, so that tests can change
 * its files and leave the original as it was.
 */
#include "tests/support/bundledcatalogue.h"

#include <QFile>
#include <QRegularExpression>

#include <filesystem>

namespace morvane::testkit {

BundledCatalogue::BundledCatalogue()
{
    std::filesystem::copy(original(), copy_.folder(), std::filesystem::copy_options::recursive);
}

QString BundledCatalogue::folder() const
{
    return QFile::decodeName(QByteArray::fromStdString(copy_.folder()));
}

QString BundledCatalogue::firstMatch(const char* page, const char* pattern) const
{
    const QString text = QString::fromLatin1(QByteArray::fromStdString(copy_.read(page)));
    // Gives the first capture group, not the whole match, and an empty string when nothing
    // matches.
    return QRegularExpression(QLatin1String(pattern)).match(text).captured(1);
}

std::string BundledCatalogue::original()
{
    return std::string(MORVANE_BUILD_DIR) + "/orlentis";
}

} // namespace morvane::testkit
