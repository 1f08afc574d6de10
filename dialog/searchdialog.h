#pragma once

#include "dialog/resultviewer.h"
#include "engine/failure.h"
#include "engine/scope.h"
#include "engine/searchhost.h"
#include "engine/searchrun.h"
#include "engine/searchtext.h"

#include <QDialog>
#include <QPointer>
#include <QString>

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>

class QComboBox;
class QGroupBox;
class QHideEvent;
class QKeyEvent;
class QLabel;
class QProgressBar;
class QPushButton;
class QRadioButton;

namespace morvane {

struct ScopeOption;

// Makes the run of one search in `scope`.
using SearchRunFactory = std::function<std::unique_ptr<SearchRun>(ScopeKind scope, const std::string& dataFolder,
                                                                   SearchText text, SearchHost& host)>;

// The Search dialog: the reader types a text, picks a scope and presses the one button. The dialog
// runs the search with progress, match count and Cancel, reports a failure in its status line, and
// hands the finished result page to the viewer.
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
    SearchDialog(ResultViewer& viewer, QString dataFolder, SearchRunFactory makeRun, QWidget* parent = nullptr);

    // Shows the dialog held in `held` and brings it to the front; first creates a fresh dialog
    // there when there is none or the one held was closed.
    static SearchDialog* showDialog(QPointer<SearchDialog>& held, ResultViewer& viewer, const QString& dataFolder,
                                    QWidget* parent = nullptr);

    // The runs of the engine's own scopes, the factory the dialog uses unless it is given another.
    static std::unique_ptr<SearchRun> engineRun(ScopeKind scope, const std::string& dataFolder, SearchText text,
                                                SearchHost& host);

    // The text of the current or last search, as typed.
    const QString& searchString() const { return SearchString; }
    bool isSearchRunning() const { return SearchRunning; }
    // Closed dialogs are never shown again; they delete themselves.
    bool isClosed() const { return closed_; }

protected:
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
    void fitOptionCaptions();
    void arrangeTabOrder();
    void fitToControls();

    void pressCancel();
    void showTooShortMessage();
    void showSearchingLook();
    void showStatus(const QString& text);
    void rememberSearch(const QString& text);
    void setButtonCancels(bool cancels);
    const ScopeOption& chosenScope() const;
    void runSearch(const ScopeOption& option);
    void reportFailure(const Failure& failure);
    void runResetPath(const std::optional<QString>& failureMessage = std::nullopt);
    void closeEveryOpenFile();
    void unloadWhenIdle();
    QString resultPagePath() const;

    // What a search run updates and asks while it runs.
    void setProgressValue(float percent) override;
    void setProgressVisible(bool visible) override;
    void setPercentText(std::string_view text) override;
    void setPercentVisible(bool visible) override;
    void repaintPercent() override;
    void setMatchText(std::string_view text) override;
    void setMatchVisible(bool visible) override;
    void yield() override;
    bool stillShown() override;
    bool searchRunning() override;
    void clearSearchRunning() override;
    void finish() override;
    void reset() override;

    ResultViewer& viewer_;
    QString dataFolder_;
    SearchRunFactory makeRun_;

    // The controls and the search state, under the names the catalogue's dialog has always used.
    QLabel* Label1 = nullptr;
    QComboBox* cboSearchText = nullptr;
    QLabel* lblSearching = nullptr;
    QProgressBar* ProgressBar1 = nullptr;
    QLabel* lblComplete = nullptr;
    QLabel* lblResult = nullptr;
    QPushButton* cmdStartSearch = nullptr;
    QGroupBox* Frame1 = nullptr;
    std::array<QRadioButton*, 5> scopeOptions_{};
    QString SearchString;
    bool SearchRunning = false;

    // Esc presses the button while it reads "Cancel".
    bool escapePressesButton_ = false;
    // The run going on inside the dialog; a Cancel press closes its files. A press during the
    // yield can start a newer run nested inside it, so each run restores the one it interrupted.
    SearchRun* activeRun_ = nullptr;
    int runsInside_ = 0;
    bool closed_ = false;
};

} // namespace morvane
