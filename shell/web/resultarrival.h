#pragma once

#include <QObject>
#include <QPointer>
#include <QTimer>

class QLabel;
class QWebEngineScriptCollection;
class QWebEngineView;

namespace morvane {

class CataloguePage;

// Has the pages that run `scripts` draw the result page as fast as it arrives, however long: its
// first screens as soon as they are read, the rest laid out once, when the whole page is there. The
// page the reader then reads is the one the file holds, node for node.
void installResultArrival(QWebEngineScriptCollection& scripts);

// Gives the memory of a result page back to the system once the reader has left it. The web
// engine's drawing process keeps what a page it has let go took, for the next page to use, and
// a result page can take a gigabyte; the process gives it back when its page is frozen. Only a
// page that is not visible can be frozen, so once the page that showed the result is idle
// elsewhere, it is hidden and frozen for a moment, and then shown again as it was; meanwhile its
// view shows the picture it showed before. A load that begins meanwhile, or the view's change of
// size, thaws the page at once, and the memory is given back at the page's next rest.
class ResultPageRelease final : public QObject {
    Q_OBJECT

public:
    // Lives as long as `page`.
    explicit ResultPageRelease(CataloguePage* page);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void handleIdle();
    void freezeForAMoment();
    bool canRest() const;
    void freezeNow();
    void cutRestShort();
    void thaw();

    CataloguePage* page_;
    QTimer restTimer_;
    QTimer thawTimer_;
    QPointer<QWebEngineView> view_;
    QPointer<QLabel> cover_;
    bool visibleBeforeFreezing_ = false;
    bool showedResult_ = false;
    // A result page left whose memory has not been given back yet.
    bool owed_ = false;
};

} // namespace morvane
