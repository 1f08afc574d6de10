#include "shell/window/historymenu.h"

#include "shell/web/cataloguepage.h"
#include "shell/widgets/plaintext.h"

#include <QWebEngineHistory>

#include <algorithm>
#include <utility>

namespace morvane {
namespace {

// A title, or the address of a document without one.
QString nameOf(const QString& title, const QUrl& address)
{
    return title.isEmpty() ? address.toString() : title;
}

} // namespace

HistoryMenu::HistoryMenu(Direction direction, const CataloguePage* page,
                         std::function<void(const QWebEngineHistoryItem&)> choose, QWidget* parent)
    : QMenu(parent),
      direction_(direction),
      page_(page),
      choose_(std::move(choose))
{
    const bool back = direction == Direction::Back;
    setObjectName(back ? QStringLiteral("mnuBackHistory") : QStringLiteral("mnuForwardHistory"));
    setAccessibleName(back ? tr("Pages back") : tr("Pages forward"));
    connect(this, &QMenu::aboutToShow, this, &HistoryMenu::fill);
}

void HistoryMenu::fill()
{
    clear();
    const QWebEngineHistory* history = page_->history();
    const bool back = direction_ == Direction::Back;
    QList<QWebEngineHistoryItem> items = back ? history->backItems(kMostEntries) : history->forwardItems(kMostEntries);
    // The items' places in the history: the pages back end just before the one shown.
    const int current = history->currentItemIndex();
    const int first = back ? current - static_cast<int>(items.size()) : current + 1;
    QList<QAction*> entries;
    for (int i = 0; i < items.size(); ++i) {
        const QWebEngineHistoryItem item = items[i];
        QAction* entry = new QAction(entryText(first + i, item), this);
        connect(entry, &QAction::triggered, this, [this, item] { choose_(item); });
        entries.append(entry);
    }
    // The history lists the pages back from the oldest on; the nearest comes first here.
    if (back) {
        std::reverse(entries.begin(), entries.end());
    }
    addActions(entries);
}

QString HistoryMenu::entryText(int historyIndex, const QWebEngineHistoryItem& item) const
{
    const std::optional<ShownPage> content = page_->contentPageAt(historyIndex);
    return plainMenuText(content ? nameOf(content->title, content->address) : nameOf(item.title(), item.url()));
}

} // namespace morvane
