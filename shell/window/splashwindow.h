#pragma once

#include <QString>
#include <QWidget>

namespace morvane {

// The cover shown above the browser window while the catalogue's start page loads: the cover
// picture, the product name, the version, the release date and three fixed notices. A click on it
// asks for it to go at once.
class SplashWindow final : public QWidget {
    Q_OBJECT

public:
    explicit SplashWindow(QWidget* parent = nullptr);

    // "Version " and the three numbers joined by ".".
    static QString versionCaption(int major, int minor, int patch);

signals:
    // The reader clicked on the splash.
    void dismissed();

protected:
    bool event(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    void createContents();
};

} // namespace morvane
