#pragma once

#include <QString>
#include <QUrl>
#include <QWebEnginePage>

namespace morvane {

// A web page that knows whether a navigation is loading, in the page itself or in any of its
// frames. The web engine reports loads of the top-level page only, so a navigation inside a
// frame counts from the moment the page accepts it until a script the page cannot see reports
// that a frame's new document has loaded.
//
// The page keeps to the catalogue: no frame of it goes anywhere else, whatever the page or its
// scripts ask. A link to a web or mail address that the reader clicks opens in the desktop's own
// program instead; a script cannot have that done, because only a script the page cannot see or
// imitate tells of the reader's clicks.
class CataloguePage final : public QWebEnginePage {
    Q_OBJECT

public:
    explicit CataloguePage(QWebEngineProfile* profile, QObject* parent = nullptr);

    bool isBusy() const;

    // Marks the page busy at once for a top-level load the program asks for (load, reload, new
    // content): the engine reports the start of such a load only later, yet ends every one of them
    // with loadFinished.
    void expectLoad();

signals:
    void busyChanged(bool busy);

protected:
    bool acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame) override;
    void javaScriptConsoleMessage(JavaScriptConsoleMessageLevel level, const QString& message, int lineNumber,
                                  const QString& sourceId) override;

private:
    void installFrameLoadReporter();
    void installLinkClickReporter();
    static void openOutside(const QUrl& url);
    void setFrameLoadPending(bool pending);
    void announceBusy();

    // Known only to the page and its click reporter, so that no page script can pass for it.
    const QString linkClickedMessage_;
    bool frameLoadPending_ = false;
    bool loadExpected_ = false;
    bool announcedBusy_ = false;
};

} // namespace morvane
