#pragma once

#include <QColor>
#include <QString>
#include <QUrl>
#include <QWebEngineHistoryItem>
#include <QWebEnginePage>

#include <functional>
#include <map>
#include <optional>

namespace morvane {

class PageDialogs;

// A document of the catalogue as a frame of the page shows it: its address, its title ("" when it
// has none) and the heading of the section its address leads to ("" when it leads to none).
struct ShownPage {
    QUrl address;
    QString title;
    QString section{};

    friend bool operator==(const ShownPage&, const ShownPage&) = default;
};

// A document as it stands in the page now, its markup included (what a script wrote there too).
struct DocumentCopy {
    ShownPage page;
    QString html;
};

// A web page that knows whether a navigation is loading, in the page itself or in any of its
// frames, and when a document's own script has written it anew. The web engine reports loads of the top-level page
// only, so a navigation inside a frame counts from the moment the page accepts it until a script the page cannot see
// reports that a frame's new document has loaded.
//
// For each step of its history the page knows which document its content frame "mainFrame"
// showed there, so that a step can be named, and the document brought back, by what the reader
// read rather than by the frameset around it.
//
// The page keeps to the catalogue: no frame of it goes anywhere else, whatever the page or its
// scripts ask. A link to a web or mail address that the reader clicks opens in the desktop's own
// program instead; a script cannot have that done, because only a script the page cannot see or
// imitate tells of the reader's clicks.
class CataloguePage final : public QWebEnginePage {
    Q_OBJECT

public:
    explicit CataloguePage(QWebEngineProfile* profile, QObject* parent = nullptr);

    // "mainFrame", the frame of the catalogue's frameset that shows its pages and the search results.
    static QString contentFrameName();
    // The ground of the catalogue's pages, the colour its style sheet gives their body: the web view
    // shows it where a page has not been drawn yet.
    static QColor groundColor();

    bool isBusy() const;

    // The document the content frame showed at step `historyIndex` of the page's history, or nothing
    // when the page shown at that step had no content frame.
    std::optional<ShownPage> contentPageAt(int historyIndex) const;
    // The same for the step shown now.
    std::optional<ShownPage> shownContentPage() const;

    // The content frame is asked to show `url`, by a script of the program's: until it has, or
    // another page replaces the whole page, that is the document it shows as far as the program is
    // concerned, and where the page is led again if it stops answering meanwhile (leadAgain()).
    void expectContent(const QUrl& url);
    // The document the content frame shows, or the one on its way there; nothing when the page
    // shown has no content frame.
    std::optional<QUrl> contentAddress() const;

    // Copies the document the reader reads, as it stands: the frame they last clicked in, else the
    // content frame, else the page itself when it has no frames. `done` hears the copy, or nothing
    // when the page could not answer (it was replaced or its drawing process ended meanwhile).
    void copyReadDocument(const std::function<void(const std::optional<DocumentCopy>&)>& done);

    // Loads the document the content frame shows again and keeps it there; a page without the frame
    // is loaded again whole. After the page's drawing process has ended, the page is loaded again
    // and its content frame brought back to the document it showed.
    void reloadShownPage();

    // Marks the page busy at once for a top-level load the program asks for (load, reload, new
    // content): the engine reports the start of such a load only later, yet ends every one of them
    // with loadFinished.
    void expectLoad();

    // Takes the page where the program leads it: the top to `address`, or the page to step `item`
    // of its history. Each is kept until a document has loaded since, so that where the page is
    // found to have stopped answering meanwhile, it can be led there again once it is drawn anew
    // (leadAgain()).
    void leadTo(const QUrl& address);
    void leadToStep(const QWebEngineHistoryItem& item);
    // Leads the page, whose drawing process has ended, where the program was leading it when that
    // process stopped answering; false when it was leading it nowhere.
    bool leadAgain();

    // The dialogs the page's scripts ask for, over the page's view; a new top-level document, or
    // the end of the process that drew the page, answers the page's dialogs before it.
    PageDialogs& dialogs() const { return *dialogs_; }

signals:
    void busyChanged(bool busy);
    // A document has loaded in the frame named `frameName` (its load event), as the page learns of
    // it; the page's own frames (a frameset's) and the frames its documents make alike.
    void frameLoaded(const QString& frameName, const QUrl& address);
    // A script of a document shown wrote it anew (document.write once it had loaded), and the new
    // content has loaded.
    void documentRewritten();

protected:
    bool acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame) override;
    void javaScriptConsoleMessage(JavaScriptConsoleMessageLevel level, const QString& message, int lineNumber,
                                  const QString& sourceId) override;
    void javaScriptAlert(const QUrl& securityOrigin, const QString& message) override;
    bool javaScriptConfirm(const QUrl& securityOrigin, const QString& message) override;
    bool javaScriptPrompt(const QUrl& securityOrigin, const QString& message, const QString& proposed,
                          QString* answer) override;

private:
    struct ContentStep {
        QUrl frameset; // the top-level page of the step
        ShownPage page;
    };

    // A page's console messages are the page's, not the program's: they reach standard error only
    // when the reader asks (`morvane --verbose`), and then only so many.
    void tellConsoleMessage(JavaScriptConsoleMessageLevel level, const QString& message, int lineNumber,
                            const QString& sourceId);
    void keepTheTopInTheCatalogue(const QUrl& address);
    void installFrameLoadReporter();
    void installClickReporter();
    static void openOutside(const QUrl& url);
    void handleFrameLoaded(const QString& report);
    void recordContentPage(const ShownPage& page);
    void reloadContentFrame();
    void reloadAfterTermination();
    void restoreContentFrame();
    // Runs `script` in the page's top document, in the program's script world, and has `act` hear its
    // answer while that document is still the one shown.
    void runInShownDocument(const QString& script, const std::function<void(CataloguePage&, const QVariant&)>& act);
    void setFrameLoadPending(bool pending);
    void announceBusy();

    PageDialogs* dialogs_;
    // Known only to the page and its reporters, so that no page script can pass for them.
    const QString frameLoadedMessage_;
    const QString linkClickedMessage_;
    // By history index.
    std::map<int, ContentStep> contentSteps_;
    // Where the program is leading the page, until a document has loaded since.
    std::function<void()> lead_;
    // The catalogue page the top shows, or showed last.
    QUrl lastCatalogueTop_;
    // The document to bring the content frame back to once the page has loaded again.
    std::optional<QUrl> contentToRestore_;
    std::optional<QUrl> contentOnItsWay_;
    // Counts the top-level loads begun, by the program or the page, telling apart the documents the
    // page has shown.
    int topDocumentsBegun_ = 0;
    bool renderProcessGone_ = false;
    bool frameLoadPending_ = false;
    bool loadExpected_ = false;
    bool announcedBusy_ = false;
    int consoleLinesTold_ = 0;
};

} // namespace morvane
