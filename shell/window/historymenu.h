#pragma once

#include <QMenu>

#include <functional>

class QWebEngineHistoryItem;

namespace morvane {

class CataloguePage;

// The drop-down list of the Back or the Forward button: the pages that lie that way in the web
// view's history, nearest first, filled each time it opens. Each step is named by the document its
// content frame showed there, or by the page itself where it had no such frame. Choosing one hands
// its entry on.
class HistoryMenu final : public QMenu {
    Q_OBJECT

public:
    enum class Direction { Back, Forward };

    static constexpr int kMostEntries = 20;

    // `page` must outlive the menu.
    HistoryMenu(Direction direction, const CataloguePage* page,
                std::function<void(const QWebEngineHistoryItem&)> choose, QWidget* parent = nullptr);

private:
    void fill();
    QString entryText(int historyIndex, const QWebEngineHistoryItem& item) const;

    Direction direction_;
    const CataloguePage* page_;
    std::function<void(const QWebEngineHistoryItem&)> choose_;
};

} // namespace morvane
