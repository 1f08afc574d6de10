#pragma once

#include <QList>
#include <QObject>
#include <QUrl>

namespace morvane::testkit {

// Takes every URL the program hands to the desktop while it lives, for any scheme a page could
// name, so that a test sees them and no real browser, mail program or file viewer is started.
class DesktopUrls final : public QObject {
    Q_OBJECT

public:
    DesktopUrls();
    ~DesktopUrls() override;

    const QList<QUrl>& opened() const { return opened_; }

signals:
    void urlOpened(const QUrl& url);

public slots:
    void open(const QUrl& url);

private:
    QList<QUrl> opened_;
};

} // namespace morvane::testkit
