#pragma once

#include <QMenu>

#include <functional>

class QWebEngineHistory;
class QWebEngineHistoryItem;

namespace morvane {

// The drop-down list of the Back or the Forward button: the pages that lie that way in the web
// view's history, nearest first, filled each time it opens. Choosing one hands its entry on.
class HistoryMenu final : public QMenu {
    Q_OBJECT

public:
    enum class Direction { Back, Forward };

    static constexpr int kMostEntries = 20;

    // `history` must outlive the menu.
    HistoryMenu(Direction direction, QWebEngineHistory* history,
                std::function<void(const QWebEngineHistoryItem&)> choose, QWidget* parent = nullptr);

private:
    void fill();

    Direction direction_;
    QWebEngineHistory* history_;
    std::function<void(const QWebEngineHistoryItem&)> choose_;
};

} // namespace morvane
