#pragma once

#include "dialog/resultviewer.h"
#include "engine/files/failure.h"
#include "engine/scopes/scope.h"
#include "engine/run/searchhost.h"
#include "engine/run/searchrun.h"

#include <QDialog>
#include <QPointer>
#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

class QComboBox;
class QGroupBox;
class QHideEvent;
class QKeyEvent;
class QLabel;
class QProgressBar;
class QPushButton;
class QRadioButton;

namespace morvane {

class PaintPacer;

// The Search dialog: the reader types a text, picks a scope and presses the one button. The dialog
// runs the search with progress, match count and Cancel, reports a failure in its status line, and
// hands the finished result page to the viewer. It offers one option per row of the scope table.
// The run tells it what it does and asks it, once per page, whether to go on; how the run ended
// comes back as the run's outcome, which the dialog turns into its finishing step, its reset path
// or its failure report.
//
// The dialog is modeless and unloads itself once closed (closed, rejected or hidden by the
// program): it deletes itself as soon as no search runs inside it (at once when it is at rest,
// else when the search has noticed the close and unwound). So never delete it, nor its parent,
// while it may be searching; close it instead, and open it through showDialog(), which makes a
// fresh one when the last one was closed.
class SearchDialog final : public QDialog, private SearchHost {
    Q_OBJECT

public:
    SearchDialog(ResultViewer& viewer, QString dataFolder, QWidget* parent = nullptr);

    // Shows the dialog held in `held` and brings it to the front, with the keyboard in its text box;
    // first creates a fresh dialog there when there is none or the one held was closed, placed
    // beside the window of `keptInSight` (the browser's web view) so that it covers least of it.
    static SearchDialog* showDialog(QPointer<SearchDialog>& held, ResultViewer& viewer, const QString& dataFolder,
                                    QWidget* parent = nullptr, const QWidget* keptInSight = nullptr);

    // The text of the current or last search, as typed.
    const QString& searchString() const { return SearchString; }
    bool isSearchRunning() const { return SearchRunning; }
    // Closed dialogs are never shown again; they delete themselves.
    bool isClosed() const { return closed_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private slots:
    void handleStartSearch();

private:
    void createControls();
    void createSearchTextControls();
    void createStatusControls();
    void createScopeFrame();
    void createButton();
    void fitOptions();
    void arrangeTabOrder();
    void fitToControls();

    void putKeyboardInTextBox();
    void placeBesideWindowOf(const QWidget& keptInSight);
    void pressCancel();
    void showTooShortMessage();
    void showSearchingLook();
    void showStatus(const QString& text);
    void rememberSearch(const QString& text);
    void setButtonCancels(bool cancels);
    const ScopeInfo& chosenScope() const;
    void runSearch(const ScopeInfo& scope);
    void handleRunEnd(const RunOutcome& outcome, const ScopeInfo& scope);
    void runFinishingStep(const std::string& resultPage, const ScopeInfo& scope);
    void reportFailure(const Failure& failure);
    void runResetPath(const std::optional<QString>& failureMessage = std::nullopt);
    void showPercent(const QString& text);
    void showCountedMatches();
    void closeEveryOpenFile();
    void unloadWhenIdle();

    // What a search run tells the dialog, and asks it, while it runs.
    Turn takeTurn() override;
    void started() override;
    void pageSearched(int step, int total) override;
    void matchCounted(std::int64_t count) override;

    ResultViewer& viewer_;
    QString dataFolder_;

    // The controls; their object names are the ones the catalogue's dialog has always used.
    QLabel* searchTextLabel_ = nullptr;
    QComboBox* searchTextBox_ = nullptr;
    QLabel* statusLabel_ = nullptr;
    QProgressBar* progressBar_ = nullptr;
    QLabel* percentLabel_ = nullptr;
    QLabel* matchCountLabel_ = nullptr;
    QPushButton* startButton_ = nullptr;
    QGroupBox* scopeFrame_ = nullptr;
    std::vector<QRadioButton*> scopeOptions_; // by row of the scope table
    // The match count and the progress bar change with nearly every page of a search; they are
    // painted once a display frame.
    PaintPacer* statusPaints_ = nullptr;

    // The search state.
    QString SearchString;
    bool SearchRunning = false;

    // Esc presses the button while it reads "Cancel"; else it closes the dialog.
    bool escapePressesButton_ = false;

    // The run's match count, until the label shows it once the page is done.
    std::optional<std::int64_t> uncountedMatches_;

    // A run going on inside the dialog. A press during its turn can start a newer run nested inside
    // it, so they are kept innermost last; the innermost is the one whose turn it is.
    struct ActiveRun {
        SearchRun* run;
        bool filesClosed = false; // by a Cancel press or the close, which the run learns at its next turn
    };
    std::vector<ActiveRun> runs_;
    bool closed_ = false;
};

} // namespace morvane
