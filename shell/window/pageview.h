#pragma once

#include <QPointer>
#include <QString>
#include <QUrl>
#include <QWebEngineView>

class QLabel;
class QShortcut;
class QWebEngineHistoryItem;
class QWebEngineProfile;
class QWheelEvent;

namespace morvane {

class CatalogueAddress;
class CataloguePage;
class DarkPages;
class FindBar;
class RenderRecovery;
class SearchMarks;

// One view on the catalogue, the part of the browser window that a tab holds: the page with its
// frames and its history, the find bar and the search's marks on it, its zoom, and the page brought
// back when the web engine's drawing process ends. The view keeps to the catalogue: an address
// outside it goes to the desktop's own program for it.
//
// Ctrl+wheel zooms through the zoom steps; the titles a page gives its elements show as the plain
// text they are; the address of the link under the mouse shows at the foot of the page, as the plain
// text it is; Esc closes the find bar while it is open.
class PageView final : public QWebEngineView {
    Q_OBJECT

public:
    // `profile`, `addresses` and `darkPages` must outlive the view. The find bar is the view's and
    // goes with it, yet it shows in `window`, which lays it out where its design has it.
    PageView(QWebEngineProfile& profile, const CatalogueAddress& addresses, DarkPages& darkPages, QWidget* window);
    ~PageView() override;
    PageView(const PageView&) = delete;
    PageView& operator=(const PageView&) = delete;

    CataloguePage* cataloguePage() const { return page_; }
    FindBar* findBar() const;
    bool isBusy() const;

    // Leads the view to `address`, a file of the catalogue or an address as the reader types it.
    void open(const QString& address);
    // Leads the view to `address` as open() does, and leaves no step back from it.
    void openAnew(const QString& address);
    // Shows `page` in the content frame "mainFrame", or in the whole view where the page shown has
    // no such frame.
    void openInContentFrame(const QUrl& page);
    // Shows the result page at `result` in the content frame, with `searchText` lit on it.
    void showResult(const QUrl& result, const QString& searchText);
    // Shows `html`, a page of the program's own, under `address`.
    void showMessage(const QString& html, const QUrl& address);

    // The history is walked by position: the web view's own Back skips entries made without a
    // reader's gesture, such as a search result opened in the frame.
    void goBack();
    void goForward();
    void goToStep(const QWebEngineHistoryItem& item);
    // Loads the content frame's page again, keeping it there.
    void reload();

    float zoom() const { return zoom_; }
    void setZoom(float zoom);
    void zoomIn();
    void zoomOut();

    void openFindBar();
    void closeFindBar();

signals:
    void busyChanged(bool busy);
    // The page is on its way again after its drawing process ended.
    void recovering();

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void createPage(QWebEngineProfile& profile);
    void createFindBar(QWidget* window);
    void createRenderRecovery();
    void createLinkSign();
    void showHoveredLink(const QString& address);
    void placeLinkSign();
    void watchDrawingWidget(QObject* child);
    void handleWheelZoom(const QWheelEvent* wheel);
    void showPlainToolTip(const QPoint& at);

    const CatalogueAddress& addresses_;
    CataloguePage* page_ = nullptr;
    SearchMarks* marks_ = nullptr;
    QPointer<FindBar> findBar_;
    QShortcut* closeFindBar_ = nullptr;
    RenderRecovery* recovery_ = nullptr;
    QLabel* linkSign_ = nullptr;
    QString hoveredLink_;
    float zoom_ = 1;
    int wheelZoom_ = 0; // wheel turns not yet a whole zoom step
};

} // namespace morvane
