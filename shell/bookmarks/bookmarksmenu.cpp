#include "shell/bookmarks/bookmarksmenu.h"

#include "shell/productname.h"
#include "shell/web/catalogueaddress.h"
#include "shell/widgets/enterkey.h"
#include "shell/widgets/plaintext.h"

#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMessageBox>
#include <QMouseEvent>
#include <QProxyStyle>
#include <QPainter>
#include <QStyleOption>

#include <algorithm>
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

} // namespace

BookmarksMenu::BookmarksMenu(const CatalogueAddress& addresses, const QString& file, QWidget* parent)
    : QMenu(parent),
      addresses_(addresses),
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

BookmarksMenu::Bookmarked BookmarksMenu::bookmark(const QUrl& page, const QString& title)
{
    const QString catalogue = shownCatalogue();
    const bool isNew = !store_.contains(catalogue, page);
    report(store_.add(Bookmark{title, page, catalogue}));
    return Bookmarked{*store_.find(catalogue, page), isNew};
}

void BookmarksMenu::tellLoadProblem()
{
    report(std::exchange(loadProblem_, std::nullopt));
}

void BookmarksMenu::fill()
{
    clear();
    pageTurns_.clear();
    listed_ = store_.listedIn(shownCatalogue());
    if (listed_.isEmpty()) {
        addAction(tr("No bookmarks yet"))->setEnabled(false);
        return;
    }
    // After removals the page shown last may be past the end: the last page is shown then.
    if (firstShown_ >= listed_.size()) {
        firstShown_ = (listed_.size() - 1) / kEntriesPerPage * kEntriesPerPage;
    }
    const qsizetype end = std::min(firstShown_ + kEntriesPerPage, listed_.size());
    for (qsizetype i = firstShown_; i < end; ++i) {
        addEntry(listed_[i]);
    }
    if (listed_.size() > kEntriesPerPage) {
        addPageEntries(end);
    }
}

void BookmarksMenu::addEntry(const Bookmark& bookmark)
{
    QAction* entry = addAction(plainMenuText(bookmark.title));
    entry->setData(bookmark.address);
    if (!pageExists(bookmark.address)) {
        entry->setEnabled(false);
        entry->setToolTip(tr("This page is no longer in the catalogue."));
    }
    connect(entry, &QAction::triggered, this, [this, address = bookmark.address] { emit bookmarkChosen(address); });
}

void BookmarksMenu::addPageEntries(qsizetype shownEnd)
{
    addSeparator();
    addAction(tr("Bookmarks %1\u2013%2 of %3").arg(firstShown_ + 1).arg(shownEnd).arg(listed_.size()))
        ->setEnabled(false);
    if (firstShown_ > 0) {
        addPageTurn(tr("Previous Bookmarks"), "actPreviousBookmarks", -kEntriesPerPage);
    }
    if (shownEnd < listed_.size()) {
        addPageTurn(tr("Next Bookmarks"), "actNextBookmarks", kEntriesPerPage);
    }
}

QAction* BookmarksMenu::addPageTurn(const QString& text, const char* name, qsizetype step)
{
    QAction* turn = addAction(text);
    turn->setObjectName(QLatin1String(name));
    connect(turn, &QAction::triggered, this, [this, step] { turnPage(step); });
    pageTurns_.append(turn);
    return turn;
}

bool BookmarksMenu::isPageTurn(const QAction* action) const
{
    return action != nullptr && pageTurns_.contains(action);
}

void BookmarksMenu::turnPage(qsizetype step)
{
    const QString turned = step < 0 ? QStringLiteral("actPreviousBookmarks") : QStringLiteral("actNextBookmarks");
    firstShown_ = std::max<qsizetype>(0, firstShown_ + step);
    fill();
    // The keys stay on the entry that turned the page, or on the other one at either end.
    if (pageTurns_.isEmpty()) {
        return;
    }
    QAction* same = findChild<QAction*>(turned, Qt::FindDirectChildrenOnly);
    setActiveAction(same != nullptr && pageTurns_.contains(same) ? same : pageTurns_.constFirst());
}

QString BookmarksMenu::shownCatalogue() const
{
    return addresses_.realDataFolder();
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

void BookmarksMenu::keyPressEvent(QKeyEvent* event)
{
    QAction* active = activeAction();
    // A page turns in place: the menu stays open on the next page.
    if (isPageTurn(active) && (isEnter(event) || event->key() == Qt::Key_Space)) {
        active->trigger();
        return;
    }
    if (event->matches(QKeySequence::Delete) && active != nullptr && active->data().isValid()) {
        removeShownEntry(active);
        return;
    }
    QMenu::keyPressEvent(event);
}

void BookmarksMenu::mouseReleaseEvent(QMouseEvent* event)
{
    QAction* pressed = actionAt(event->pos());
    if (event->button() == Qt::LeftButton && isPageTurn(pressed)) {
        pressed->trigger();
        return;
    }
    QMenu::mouseReleaseEvent(event);
}

void BookmarksMenu::handleRemove()
{
    report(store_.remove(shownCatalogue(), entryMenuAddress_));
    // The menu stays open under its entry's menu, so it shows the change at once.
    if (isVisible()) {
        fill();
    }
}

// The keys go to the entry that takes its row, else to the one above, so that Delete pressed again
// removes the next one.
void BookmarksMenu::removeShownEntry(QAction* entry)
{
    const qsizetype row = actions().indexOf(entry);
    report(store_.remove(shownCatalogue(), entry->data().toUrl()));
    fill();
    QAction* next = nullptr;
    const QList<QAction*> entries = actions();
    for (qsizetype i = 0; i < entries.size() && i <= row; ++i) {
        if (entries[i]->data().isValid()) {
            next = entries[i];
        }
    }
    if (next != nullptr) {
        setActiveAction(next);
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
    // The words name the file and quote what it held.
    box->setTextFormat(Qt::PlainText);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->open();
}

} // namespace morvane
