#pragma once

#include <QJsonObject>
#include <QObject>
#include <QString>
#include <QUrl>

#include <functional>

class QVariant;

namespace morvane {

class CataloguePage;

// The search text lit on the page: every occurrence of a search's text is marked in the result page
// the search shows in the frame, and once more in the page the reader reaches from it by following
// one of its links to a band's section, where the first occurrence at or after the section's
// anchor is brought into view. A page reached any other way is not marked. The marks are in the
// page shown only; the file stays as it is. Letter case is folded as the search folds it.
class SearchMarks final : public QObject {
    Q_OBJECT

public:
    // `page` must outlive the marks; the pages to mark are shown in its frame named `frameName`.
    SearchMarks(CataloguePage* page, QString frameName, QObject* parent = nullptr);

    // Call before the result page at `url`, found by a search for `text`, is sent to the frame. An
    // empty `text` marks nothing; the marks of an earlier result go with their page.
    void expectResult(const QUrl& url, const QString& text);

    // Makes the next mark, or the one before, the current one, round the ends.
    void step(bool backward);

    // Takes the marks off the page; nothing is marked until the next search's result.
    void clear();

    bool isMarking() const { return stage_ == Stage::ResultMarked || stage_ == Stage::SectionMarked; }

signals:
    // The result page for `text` is on its way; its marks are counted once it is all there.
    void counting(const QString& text);
    // The page shown holds `total` marks of `text`; the current one, `current` counted from 1, is in
    // view (0 of 0 when the page shows the text nowhere).
    void marked(const QString& text, int current, int total);
    void stepped(int current, int total);
    // The marked page has gone, and with it its marks; or the result page awaited never came.
    void unmarked();

private:
    enum class Stage { Idle, AwaitingResult, ResultMarked, SectionMarked };

    void handleIdle();
    void handleAnswer(const QVariant& answer);
    void run(const QString& operation, const QJsonObject& arguments,
             const std::function<void(const QVariant&)>& answered = {});

    CataloguePage* page_;
    QString frameName_;
    Stage stage_ = Stage::Idle;
    QString text_;
    QUrl resultUrl_;
    int current_ = 0;
    int total_ = 0;
    // Counts the stages, so that an answer to a question of an earlier stage is let go.
    quint64 generation_ = 0;
};

} // namespace morvane
