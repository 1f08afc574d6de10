#pragma once

#include <QColor>
#include <QKeySequence>
#include <QObject>
#include <QPalette>
#include <QPointer>
#include <QString>

#include <functional>
#include <vector>

class QAction;
class QWebEnginePage;

namespace morvane {

// The "Dark Pages" setting, one for the whole program. While it is on, every document of the pages
// it is shown on (the catalogue's pages, the search results, the program's own pages and the web
// engine's error pages, in every frame) is shown in light text on a dark ground, and the
// application takes a dark palette, which the windows and their toolbars' pictures follow. Turned
// on or off, it changes the documents already shown in place, the reader's place in them kept.
// Printing stays light.
//
// The reader's choice is kept in the settings. Before the reader has chosen, the desktop's
// preference decides at each start.
class DarkPages final : public QObject {
    Q_OBJECT

public:
    // The keys of the toggle: L for the lights. Nothing else in the window, the pages or the web
    // view takes them.
    static QKeySequence keys();

    // `desktopPrefersDark` is asked only when the settings hold no choice of the reader's.
    explicit DarkPages(const std::function<bool()>& desktopPrefersDark, QObject* parent = nullptr);
    // The application's palette goes back to the desktop's.
    ~DarkPages() override;
    DarkPages(const DarkPages&) = delete;
    DarkPages& operator=(const DarkPages&) = delete;

    // The toggle, "Dark Pages", checked while the setting is on: for the keys of a window that
    // adds it, and for its menus. Triggered, it turns the setting over and keeps the reader's choice.
    QAction* action() const { return action_; }
    bool isOn() const;

    // Shows `page` dark while the setting is on, from now on and in what it shows already.
    void showOn(QWebEnginePage* page);

    // The ground of the pages, which a web view or window shows before a page is drawn there.
    QColor pageGround() const;

signals:
    void toggled(bool on);

private:
    void handleTriggered(bool on);
    void show();
    void showOnPage(QWebEnginePage* page) const;

    QAction* action_;
    // The palette the desktop gave the application, for the light pages.
    const QPalette desktopPalette_;
    bool paletteChanged_ = false;
    std::vector<QPointer<QWebEnginePage>> pages_;
};

} // namespace morvane
