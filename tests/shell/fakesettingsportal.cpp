/*
 * Answers a program's question about the colour scheme over D-Bus: both read methods end in one
 * lookup, which gives the value or an error reply. The object is moved to its running thread
 * before it is registered, so calls are not left waiting for the test's thread. The destructor
 * takes the name and the object off the bus before it stops the thread.
 */
#include "tests/shell/fakesettingsportal.h"

#include <QDBusError>
#include <QVariant>

namespace morvane::testkit {
namespace {

const QString kPortalService = QStringLiteral("org.freedesktop.portal.Desktop");
const QString kPortalPath = QStringLiteral("/org/freedesktop/portal/desktop");

QString nextConnectionName()
{
    // Qt hands back the existing connection when a name is used again, so each portal takes a
    // fresh one: "...-1", then "...-2".
    static int made = 0;
    return QStringLiteral("morvane-test-settings-portal-%1").arg(++made);
}

} // namespace

FakeSettingsPortal::FakeSettingsPortal(PortalAnswers answers)
    : settings_(std::make_unique<FakePortalSettings>(answers)),
      connectionName_(nextConnectionName()),
      connection_(QDBusConnection::connectToBus(QDBusConnection::SessionBus, connectionName_))
{
    thread_.start();
    settings_->moveToThread(&thread_);
    // The name is taken last, so whoever sees it on the bus finds the object already there.
    onTheBus_ = connection_.isConnected()
             && connection_.registerObject(kPortalPath, settings_.get(), QDBusConnection::ExportAllSlots)
             && connection_.registerService(kPortalService);
}

FakeSettingsPortal::~FakeSettingsPortal()
{
    connection_.unregisterService(kPortalService);
    connection_.unregisterObject(kPortalPath);
    QDBusConnection::disconnectFromBus(connectionName_);
    thread_.quit();
    // A QThread must not be destroyed while it runs.
    thread_.wait();
}

FakePortalSettings::FakePortalSettings(PortalAnswers answers)
    : answers_(answers)
{
}

QDBusVariant FakePortalSettings::ReadOne(const QString& group, const QString& key)
{
    if (!answers_.knowsReadOne) {
        sendErrorReply(QDBusError::UnknownMethod, QStringLiteral("No such method ReadOne"));
        // The error has been sent as the reply; this value goes nowhere.
        return {};
    }
    return valueOf(group, key);
}

QDBusVariant FakePortalSettings::Read(const QString& group, const QString& key)
{
    // Read wraps the value in one variant more.
    const QDBusVariant value = valueOf(group, key);
    return QDBusVariant(QVariant::fromValue(value));
}

QDBusVariant FakePortalSettings::valueOf(const QString& group, const QString& key)
{
    if (!answers_.knowsColorScheme || group != QLatin1String("org.freedesktop.appearance")
        || key != QLatin1String("color-scheme")) {
        sendErrorReply(QStringLiteral("org.freedesktop.portal.Error.NotFound"), QStringLiteral("No such setting"));
        return {};
    }
    return QDBusVariant(QVariant::fromValue(answers_.colorScheme));
}

} // namespace morvane::testkit
