#include "shell/darkpages/desktopappearance.h"

#include "shell/darkpages/darkcolours.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QPalette>
#include <QString>
#include <QVariant>

namespace morvane {
namespace {

const QString kPortalService = QStringLiteral("org.freedesktop.portal.Desktop");
const QString kPortalPath = QStringLiteral("/org/freedesktop/portal/desktop");
const QString kSettingsInterface = QStringLiteral("org.freedesktop.portal.Settings");
const QString kAppearance = QStringLiteral("org.freedesktop.appearance");
const QString kColorScheme = QStringLiteral("color-scheme");
const QString kUnknownMethod = QStringLiteral("org.freedesktop.DBus.Error.UnknownMethod");

// The values of "color-scheme"; any other means no preference too.
constexpr uint kPrefersDark = 1;
constexpr uint kPrefersLight = 2;

// A portal that is slow to answer holds the first window back no longer than this; a failure
// limit, the answer comes at once where a portal runs.
constexpr int kPortalAnswerLimitMs = 1000;

QDBusMessage askPortal(const QDBusConnection& bus, const QString& method)
{
    QDBusMessage question = QDBusMessage::createMethodCall(kPortalService, kPortalPath, kSettingsInterface, method);
    question << kAppearance << kColorScheme;
    return bus.call(question, QDBus::Block, kPortalAnswerLimitMs);
}

// The value in its variants: Read wraps it in one more than ReadOne does.
QVariant unwrapped(QVariant value)
{
    while (value.metaType() == QMetaType::fromType<QDBusVariant>()) {
        value = qvariant_cast<QDBusVariant>(value).variant();
    }
    return value;
}

} // namespace

std::optional<bool> portalPrefersDark(const QDBusConnection& bus)
{
    if (!bus.isConnected()) {
        return std::nullopt;
    }
    QDBusMessage answer = askPortal(bus, QStringLiteral("ReadOne"));
    // Portals older than the interface's second version know only Read.
    if (answer.type() == QDBusMessage::ErrorMessage && answer.errorName() == kUnknownMethod) {
        answer = askPortal(bus, QStringLiteral("Read"));
    }
    if (answer.type() != QDBusMessage::ReplyMessage || answer.arguments().isEmpty()) {
        return std::nullopt;
    }
    const QVariant value = unwrapped(answer.arguments().constFirst());
    if (value.metaType() != QMetaType::fromType<uint>()) {
        return std::nullopt;
    }
    const uint scheme = value.toUInt();
    if (scheme != kPrefersDark && scheme != kPrefersLight) {
        return std::nullopt;
    }
    return scheme == kPrefersDark;
}

bool desktopPrefersDark(const QDBusConnection& bus, const QPalette& palette)
{
    return portalPrefersDark(bus).value_or(isDarkPalette(palette));
}

} // namespace morvane
