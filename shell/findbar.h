#pragma once

#include <QWidget>

class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;
class QWebEngineFindTextResult;
class QWebEnginePage;

namespace morvane {

class SearchMarks;

// A strip under the toolbar that finds a text in the page shown, inside its frames as well, and
// tells which match is selected and how many there are ("3 of 17"). The search starts as the
// reader types; Enter goes to the next match and Shift+Enter to the one before.
//
// It also opens on its own where a search's text is marked on the page, with that text in it, and
// walks those marks until the reader types another text or closes the bar, which takes them off.
class FindBar final : public QWidget {
    Q_OBJECT

public:
    // `page` and `marks` must outlive the bar.
    FindBar(QWebEnginePage* page, SearchMarks* marks, QWidget* parent = nullptr);

    // Shows the bar with its text selected and the keyboard in it, and finds that text again.
    void open();
    // Hides the bar and takes the marks of the last search off the page.
    void dismiss();

    void findNext();
    void findPrevious();

    // "3 of 17", "No matches", "Counting..." while a search's result page arrives, or nothing before
    // a search.
    QString matchesText() const;
    bool isCounting() const { return counting_; }

signals:
    void openedOrDismissed();
    // A search has answered; matchesText() tells its result.
    void matchesCounted();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void createControls();
    void find(bool backward);
    void showMatches(const QWebEngineFindTextResult& result);
    void showCount(int current, int total);
    void handleTextEdited();
    void handleCounting(const QString& text);
    void handleMarked(const QString& text, int current, int total);
    void showMarksText(const QString& text);
    void handleUnmarked();
    void leaveMarks();

    QWebEnginePage* page_;
    SearchMarks* marks_;
    // While true, the bar walks the search's marks instead of finding its text in the page.
    bool onMarks_ = false;
    bool counting_ = false;
    QLabel* findLabel_ = nullptr;
    QLineEdit* findText_ = nullptr;
    QPushButton* previousButton_ = nullptr;
    QPushButton* nextButton_ = nullptr;
    QLabel* matchesLabel_ = nullptr;
    QToolButton* closeButton_ = nullptr;
};

} // namespace morvane
