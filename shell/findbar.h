#pragma once

#include <QWidget>

class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;
class QWebEngineFindTextResult;
class QWebEnginePage;

namespace morvane {

// A strip under the toolbar that finds a text in the page shown, inside its frames as well, and
// tells which match is selected and how many there are ("3 of 17"). The search starts as the
// reader types; Enter goes to the next match and Shift+Enter to the one before.
class FindBar final : public QWidget {
    Q_OBJECT

public:
    // `page` must outlive the bar.
    explicit FindBar(QWebEnginePage* page, QWidget* parent = nullptr);

    // Shows the bar with its text selected and the keyboard in it, and finds that text again.
    void open();
    // Hides the bar and takes the marks of the last search off the page.
    void dismiss();

    void findNext();
    void findPrevious();

    // "3 of 17", "No matches", or nothing before a search.
    QString matchesText() const;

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

    QWebEnginePage* page_;
    QLabel* findLabel_ = nullptr;
    QLineEdit* findText_ = nullptr;
    QPushButton* previousButton_ = nullptr;
    QPushButton* nextButton_ = nullptr;
    QLabel* matchesLabel_ = nullptr;
    QToolButton* closeButton_ = nullptr;
};

} // namespace morvane
