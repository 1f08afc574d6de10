#pragma once

#include <QWebEnginePage>

namespace morvane {

// A web page that knows whether a navigation is loading, in the page itself or in any of its
// frames. The web engine reports loads of the top-level page only, so a navigation inside a
// frame counts from the moment the page accepts it until a script the page cannot see reports
// that a frame's new document has loaded.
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
    void setFrameLoadPending(bool pending);
    void announceBusy();

    bool frameLoadPending_ = false;
    bool loadExpected_ = false;
    bool announcedBusy_ = false;
};

} // namespace morvane
