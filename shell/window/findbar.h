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
// Opened on a result page's marks, it takes the keyboard, so that Enter goes to the next one.
//
// A new document coming into the page closes the bar, as its count is of the one it found in;
// the search's marks follow the reader to a section reached from the result page, or go with
// their page and close the bar then.
class FindBar final : public QWidget {
    Q_OBJECT

public:
    // `page` and `marks` must outlive the bar.
    FindBar(QWebEnginePage* page, SearchMarks* marks, QWidget* parent = nullptr);

    // Shows the bar with its text selected and the keyboard in it, and finds that text again.
    void open();
    // Hides the bar and takes the marks of the last search off the page.
    void dismiss();
    // A new document is coming into the page.
    void leavePage();

    void findNext();
    void findPrevious();

    // "3 of 17", "No matches", "Counting..." while a search's result page arrives, or nothing before
    // a search.
    QString matchesText() const;
    bool isCounting() const { return counting_; }

    // The controls the Tab key stops at, in their order.
    QList<QWidget*> keyboardStops() const;

signals:
    void openedOrDismissed();
    // The bar is closing with the keyboard in it, which should go back to the page.
    void givingUpTheKeyboard();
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
    void closeBar();
    void takeKeyboard();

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
