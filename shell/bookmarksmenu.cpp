#include "shell/bookmarksmenu.h"

#include "shell/catalogueaddress.h"
#include "shell/cataloguepage.h"
#include "shell/productname.h"

#include <QContextMenuEvent>
#include <QMessageBox>
#include <QProxyStyle>
#include <QPainter>
#include <QStyleOption>

#include <utility>

namespace morvane {
namespace {

// The menu's style, which lets the keyboard reach a greyed entry as well, so that a reader without
// a mouse can remove it through its context menu; choosing it still does nothing.
class ReachableGreyedEntries final : public QProxyStyle {
public:
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* returnData) const override
    {
        if (hint == SH_Menu_AllowActiveAndDisabled) {
            return 1;
        }
        return QProxyStyle::styleHint(hint, option, widget, returnData);
    }

    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override
    {
        QProxyStyle::drawControl(element, option, painter, widget);
        // Styles light no greyed entry as the one the keys are on; a frame in the colour of the lit
        // entries shows it.
        if (element == CE_MenuItem && option->state.testFlag(State_Selected)
            && !option->state.testFlag(State_Enabled)) {
            painter->save();
            painter->setPen(option->palette.color(QPalette::Active, QPalette::Highlight));
            painter->setBrush(Qt::NoBrush);
            painter->drawRect(option->rect.adjusted(0, 0, -1, -1));
            painter->restore();
        }
    }
};

// A single '&' would mark a shortcut letter.
QString menuText(QString text)
{
    return text.replace(QLatin1Char('&'), QLatin1String("&&"));
}

} // namespace

BookmarksMenu::BookmarksMenu(const CatalogueAddress& addresses, const QString& file, QWidget* parent)
    : QMenu(parent),
      catalogueFiles_(addresses),
      store_(file)
{
    setObjectName(QStringLiteral("mnuBookmarks"));
    setAccessibleName(tr("Bookmarks"));
    setToolTipsVisible(true);
    auto* style = new ReachableGreyedEntries;
    style->setParent(this);
    setStyle(style);
    loadProblem_ = store_.load();
    createEntryMenu();
    connect(this, &QMenu::aboutToShow, this, &BookmarksMenu::fill);
}

void BookmarksMenu::createEntryMenu()
{
    entryMenu_ = new QMenu(this);
    entryMenu_->setObjectName(QStringLiteral("mnuBookmarkEntry"));
    QAction* remove = entryMenu_->addAction(tr("Remove Bookmark"));
    remove->setObjectName(QStringLiteral("actRemoveBookmark"));
    connect(remove, &QAction::triggered, this, &BookmarksMenu::handleRemove);
}

void BookmarksMenu::bookmark(const ShownPage& page)
{
    // The page shown for a name the catalogue does not hold is the program's, not the catalogue's.
    if (!pageExists(page.address)) {
        return;
    }
    const QString title = page.title.isEmpty() ? page.address.toString() : page.title;
    report(store_.add(Bookmark{title, page.address}));
}

void BookmarksMenu::tellLoadProblem()
{
    report(std::exchange(loadProblem_, std::nullopt));
}

void BookmarksMenu::fill()
{
    clear();
    if (store_.bookmarks().isEmpty()) {
        addAction(tr("No bookmarks yet"))->setEnabled(false);
        return;
    }
    for (const Bookmark& bookmark : store_.bookmarks()) {
        QAction* entry = addAction(menuText(bookmark.title));
        entry->setData(bookmark.address);
        if (!pageExists(bookmark.address)) {
            entry->setEnabled(false);
            entry->setToolTip(tr("This page is no longer in the catalogue."));
        }
        connect(entry, &QAction::triggered, this, [this, address = bookmark.address] { emit bookmarkChosen(address); });
    }
}

bool BookmarksMenu::pageExists(const QUrl& address) const
{
    return static_cast<bool>(catalogueFiles_.open(address));
}

void BookmarksMenu::contextMenuEvent(QContextMenuEvent* event)
{
    const bool byMouse = event->reason() == QContextMenuEvent::Mouse;
    QAction* entry = byMouse ? actionAt(event->pos()) : activeAction();
    if (entry == nullptr || !entry->data().isValid()) {
        return;
    }
    entryMenuAddress_ = entry->data().toUrl();
    // From the keyboard, the entry's menu opens on the entry rather than wherever the mouse is, its
    // one entry ready for Enter.
    if (byMouse) {
        entryMenu_->popup(event->globalPos());
    } else {
        entryMenu_->popup(mapToGlobal(actionGeometry(entry).center()));
        entryMenu_->setActiveAction(entryMenu_->actions().constFirst());
    }
}

void BookmarksMenu::handleRemove()
{
    report(store_.remove(entryMenuAddress_));
    // The menu stays open under its entry's menu, so it shows the change at once.
    if (isVisible()) {
        fill();
    }
}

void BookmarksMenu::report(const std::optional<BookmarkProblem>& problem)
{
    if (!problem) {
        return;
    }
    auto* box = new QMessageBox(QMessageBox::Warning, productName(), describeBookmarkProblem(*problem), QMessageBox::Ok,
                                parentWidget());
    box->setObjectName(QStringLiteral("msgBookmarks"));
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->open();
}

} // namespace morvane
