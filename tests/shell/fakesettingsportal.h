#pragma once

#include <QDBusConnection>
#include <QDBusContext>
#include <QDBusVariant>
#include <QObject>
#include <QString>
#include <QThread>

#include <memory>

namespace morvane::testkit {

// What a desktop's settings portal tells programs of its appearance.
struct PortalAnswers {
    uint colorScheme = 0;         // "color-scheme": 0 no preference, 1 dark, 2 light
    bool knowsReadOne = true;     // portals before the interface's second version know only Read
    bool knowsColorScheme = true; // a desktop may not have the setting at all
};

// The object the portal serves.
class FakePortalSettings final : public QObject, protected QDBusContext {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.portal.Settings")

public:
    explicit FakePortalSettings(PortalAnswers answers);

public slots:
    QDBusVariant ReadOne(const QString& group, const QString& key);
    QDBusVariant Read(const QString& group, const QString& key);

private:
    // The setting's value; an error answered when the portal does not know it.
    QDBusVariant valueOf(const QString& group, const QString& key);

    const PortalAnswers answers_;
};

// The desktop's settings portal (org.freedesktop.portal.Desktop, its Settings interface) on the
// session bus, answering for the appearance setting alone, from a bus connection and a thread of
// its own, as the portal's own program does: a program's call that waits for the answer gets it.
// The portal leaves the bus when it goes.
class FakeSettingsPortal final {
public:
    explicit FakeSettingsPortal(PortalAnswers answers);
    ~FakeSettingsPortal();
    FakeSettingsPortal(const FakeSettingsPortal&) = delete;
    FakeSettingsPortal& operator=(const FakeSettingsPortal&) = delete;

    // Whether it took the portal's name on the bus.
    bool isOnTheBus() const { return onTheBus_; }

private:
    QThread thread_;
    std::unique_ptr<FakePortalSettings> settings_;
    QString connectionName_;
    QDBusConnection connection_;
    bool onTheBus_ = false;
};

} // namespace morvane::testkit
