#pragma once

#include "shell/bookmarkstore.h"
#include "shell/catalogueschemehandler.h"

#include <QMenu>
#include <QUrl>

#include <optional>

namespace morvane {

class CatalogueAddress;
struct ShownPage;

// The Bookmarks button's menu: the reader's bookmarks by title, filled each time it opens, and the
// one place that changes them. A bookmark whose page the catalogue no longer holds is shown
// disabled, since opening it would only give an error page, yet its context menu still removes it.
// A problem with the bookmarks file is told the reader in a message box; one found on reading it
// waits until the window is on the screen.
class BookmarksMenu final : public QMenu {
    Q_OBJECT

public:
    // `addresses` must outlive the menu; the bookmarks are kept in `file`.
    BookmarksMenu(const CatalogueAddress& addresses, const QString& file, QWidget* parent);

    // Bookmarks the page, unless it is bookmarked already or the catalogue does not hold it.
    void bookmark(const ShownPage& page);
    // Tells the reader of an unreadable bookmarks file, once.
    void tellLoadProblem();

signals:
    void bookmarkChosen(const QUrl& page);

protected:
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    void createEntryMenu();
    void fill();
    bool pageExists(const QUrl& address) const;
    void handleRemove();
    void report(const std::optional<BookmarkProblem>& problem);

    // The catalogue's files as the web view is served them, to know which pages are still there.
    CatalogueSchemeHandler catalogueFiles_;
    BookmarkStore store_;
    std::optional<BookmarkProblem> loadProblem_;
    QMenu* entryMenu_ = nullptr;
    QUrl entryMenuAddress_; // the bookmark the entry menu was opened on
};

} // namespace morvane
