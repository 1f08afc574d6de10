#include "shell/historymenu.h"

#include <QWebEngineHistory>

#include <algorithm>
#include <utility>

namespace morvane {
namespace {

// The text of an entry: the page's title, or its address when it has none.
QString entryText(const QWebEngineHistoryItem& item)
{
    QString text = item.title().isEmpty() ? item.url().toString() : item.title();
    // A single '&' would mark a shortcut letter.
    return text.replace(QLatin1Char('&'), QLatin1String("&&"));
}

} // namespace

HistoryMenu::HistoryMenu(Direction direction, QWebEngineHistory* history,
                         std::function<void(const QWebEngineHistoryItem&)> choose, QWidget* parent)
    : QMenu(parent)
    , direction_(direction)
    , history_(history)
    , choose_(std::move(choose))
{
    const bool back = direction == Direction::Back;
    setObjectName(back ? QStringLiteral("mnuBackHistory") : QStringLiteral("mnuForwardHistory"));
    setAccessibleName(back ? tr("Pages back") : tr("Pages forward"));
    connect(this, &QMenu::aboutToShow, this, &HistoryMenu::fill);
}

void HistoryMenu::fill()
{
    clear();
    QList<QWebEngineHistoryItem> items = direction_ == Direction::Back ? history_->backItems(kMostEntries)
                                                                       : history_->forwardItems(kMostEntries);
    // The history lists the pages back from the oldest on.
    if (direction_ == Direction::Back) {
        std::reverse(items.begin(), items.end());
    }
    for (const QWebEngineHistoryItem& item : items) {
        QAction* entry = addAction(entryText(item));
        connect(entry, &QAction::triggered, this, [this, item] { choose_(item); });
    }
}

} // namespace morvane
