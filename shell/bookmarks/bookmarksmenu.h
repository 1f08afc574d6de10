#pragma once

#include "shell/bookmarks/bookmarkstore.h"
#include "shell/web/catalogueschemehandler.h"

#include <QMenu>
#include <QUrl>

#include <optional>

namespace morvane {

class CatalogueAddress;

// The Bookmarks button's menu: the bookmarks of the catalogue shown by title, filled each time it
// opens, and the one place that changes them. A bookmark whose page the catalogue no longer holds
// is shown disabled, since opening it would only give an error page, yet its context menu, or
// Delete, still removes it. Beyond kEntriesPerPage bookmarks the menu shows them a page at a time, with entries
// that turn the page in place, so that it opens at once and fits the screen however many there are.
// A problem with the bookmarks file is told the reader in a message box; one found on reading it
// waits until the window is on the screen.
class BookmarksMenu final : public QMenu {
    Q_OBJECT

public:
    static constexpr qsizetype kEntriesPerPage = 30;

    // `addresses` must outlive the menu; the bookmarks are kept in `file`.
    BookmarksMenu(const CatalogueAddress& addresses, const QString& file, QWidget* parent);

    // The bookmark of a page, and whether it was made just now.
    struct Bookmarked {
        Bookmark bookmark;
        bool isNew = false;
    };
    // Bookmarks the page of the catalogue shown under `title`, unless it is bookmarked there already.
    Bookmarked bookmark(const QUrl& page, const QString& title);
    // Tells the reader of an unreadable bookmarks file, once.
    void tellLoadProblem();
    // Whether the catalogue holds the page at `address`.
    bool pageExists(const QUrl& address) const;

signals:
    void bookmarkChosen(const QUrl& page);

protected:
    void contextMenuEvent(QContextMenuEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void createEntryMenu();
    // The real path of the catalogue folder shown, which the bookmarks made now are kept with.
    QString shownCatalogue() const;
    void fill();
    void addEntry(const Bookmark& bookmark);
    void addPageEntries(qsizetype shownEnd);
    QAction* addPageTurn(const QString& text, const char* name, qsizetype step);
    bool isPageTurn(const QAction* action) const;
    void turnPage(qsizetype step);
    void handleRemove();
    void removeShownEntry(QAction* entry);
    void report(const std::optional<BookmarkProblem>& problem);

    const CatalogueAddress& addresses_;
    // The catalogue's files as the web view is served them, to know which pages are still there.
    CatalogueSchemeHandler catalogueFiles_;
    BookmarkStore store_;
    // The bookmarks the menu lists now, those of the catalogue shown.
    QList<Bookmark> listed_;
    std::optional<BookmarkProblem> loadProblem_;
    QMenu* entryMenu_ = nullptr;
    QUrl entryMenuAddress_;    // the bookmark the entry menu was opened on
    qsizetype firstShown_ = 0; // the place in the list of the first bookmark shown
    QList<QAction*> pageTurns_;
};

} // namespace morvane
