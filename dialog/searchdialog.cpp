#include "dialog/searchdialog.h"

#include "dialog/besideplacement.h"
#include "dialog/focusframestyle.h"
#include "dialog/paintpacer.h"
#include "dialog/scopeoption.h"
#include "engine/run/matchtally.h"
#include "engine/text/searchtext.h"
#include "ui/enginestrings.h"
#include "ui/twips.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QGroupBox>
#include <QHideEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QShortcutEvent>
#include <QScreen>

#include <algorithm>
#include <utility>

namespace morvane {

namespace {

// The options stand one under the other in the frame, 360 twips apart, as far from its left edge as
// the first stands from its top.
constexpr int kOptionStepTwips = 360;
constexpr int kOptionHeightTwips = 255;
// Room left under the last option, as the frame was designed for its five.
constexpr int kFrameBottomMarginTwips = 120;

// The recent searches: at most this many, and a new text is compared with the first seven.
constexpr int kRecentSearches = 8;
constexpr int kRecentSearchesCompared = 7;

// The progress bar counts in hundredths of a percent, so the fraction of a page shows.
constexpr int kProgressSteps = 10000;

// Room left of and above the first controls, left again to the right of and below the last ones.
constexpr int kMarginTwips = 360;

// The status line's designed place; a longer message wraps onto the lines below, down to the button.
constexpr QRect kStatusLinePlace = rectFromTwips(3000, 1080, 4575, 255);
constexpr int kButtonTopTwips = 2640;
// The frame of the options may grow to the right as far as the text box's left edge.
constexpr int kSearchTextLeftTwips = 3000;

const QString kStartCaption = QStringLiteral("Start Search");
const QString kCancelCaption = QStringLiteral("Cancel");
const QString kSearchingCaption = QStringLiteral("Searching...");
const QString kNoPercent = QStringLiteral("0%");

// The words the engine makes for a label are plain ASCII.
QString labelOf(const MatchCountText& text)
{
    return QString::fromLatin1(text.view().data(), static_cast<qsizetype>(text.view().size()));
}

std::string utf8Of(const QString& text)
{
    return text.toUtf8().toStdString();
}

SearchText searchTextOf(const QString& typed)
{
    // A QString always converts to valid UTF-8 (an unpaired surrogate becomes U+FFFD), so the
    // conversion cannot fail here.
    return encodeSearchText(utf8Of(typed)).value();
}

} // namespace

SearchDialog::SearchDialog(ResultViewer& viewer, QString dataFolder, QWidget* parent)
    : QDialog(parent),
      viewer_(viewer),
      dataFolder_(std::move(dataFolder))
{
    setObjectName(QStringLiteral("frmSearch"));
    setWindowTitle(QStringLiteral("Search"));
    // A dialog's frame, with a close button and nothing to minimise or maximise it.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setModal(false);
    createControls();
    arrangeTabOrder();
    fitToControls();
}

SearchDialog* SearchDialog::showDialog(QPointer<SearchDialog>& held, ResultViewer& viewer, const QString& dataFolder,
                                       QWidget* parent, const QWidget* keptInSight)
{
    if (!held || held->isClosed()) {
        held = new SearchDialog(viewer, dataFolder, parent);
        if (keptInSight != nullptr) {
            held->placeBesideWindowOf(*keptInSight);
        }
    }
    held->show();
    held->raise();
    held->activateWindow();
    held->putKeyboardInTextBox();
    return held;
}

void SearchDialog::placeBesideWindowOf(const QWidget& keptInSight)
{
    const QWidget& window = *keptInSight.window();
    // Not yet shown, the dialog has no frame; the desktop gives it one as wide as the window's.
    const QMargins frame(window.geometry().left() - window.frameGeometry().left(),
                         window.geometry().top() - window.frameGeometry().top(),
                         window.frameGeometry().right() - window.geometry().right(),
                         window.frameGeometry().bottom() - window.geometry().bottom());
    const QRect content(keptInSight.mapToGlobal(QPoint(0, 0)), keptInSight.size());
    const QSize framed = size().grownBy(frame);
    move(placeBeside(window.frameGeometry(), content, framed, window.screen()->availableGeometry()));
}

void SearchDialog::putKeyboardInTextBox()
{
    // During a search the box is disabled, and the keyboard stays with the button that cancels.
    if (!searchTextBox_->isEnabled()) {
        return;
    }
    searchTextBox_->setFocus(Qt::OtherFocusReason);
    searchTextBox_->lineEdit()->selectAll();
}

void SearchDialog::createControls()
{
    createSearchTextControls();
    createButton();
    createScopeFrame();
    createStatusControls();
}

void SearchDialog::createSearchTextControls()
{
    searchTextLabel_ = new QLabel(QStringLiteral("Enter Search Text"), this);
    searchTextLabel_->setObjectName(QStringLiteral("Label1"));
    searchTextLabel_->setGeometry(rectFromTwips(360, 360, 2175, 375));

    searchTextBox_ = new QComboBox(this);
    searchTextBox_->setObjectName(QStringLiteral("cboSearchText"));
    searchTextBox_->setEditable(true);
    // The list holds the recent searches, kept by the dialog itself; the box neither adds what is
    // typed nor completes it from the list.
    searchTextBox_->setInsertPolicy(QComboBox::NoInsert);
    searchTextBox_->setCompleter(nullptr);
    searchTextBox_->setGeometry(rectFromTwips(kSearchTextLeftTwips, 360, 4560, 315));
    // The label beside the box is no buddy of it, so the box and its text field carry the name.
    searchTextBox_->setAccessibleName(QStringLiteral("Search text"));
    searchTextBox_->lineEdit()->setAccessibleName(QStringLiteral("Search text"));
}

void SearchDialog::createButton()
{
    startButton_ = new QPushButton(kStartCaption, this);
    startButton_->setObjectName(QStringLiteral("cmdStartSearch"));
    startButton_->setStyle(new FocusFrameStyle(startButton_));
    startButton_->setGeometry(rectFromTwips(5880, kButtonTopTwips, 1695, 495));
    connect(startButton_, &QPushButton::clicked, this, &SearchDialog::handleStartSearch);
}

void SearchDialog::createScopeFrame()
{
    scopeFrame_ = new QGroupBox(QStringLiteral("Type"), this);
    scopeFrame_->setObjectName(QStringLiteral("Frame1"));
    scopeFrame_->setGeometry(rectFromTwips(360, 960, 2415, 2175));
    int top = kOptionStepTwips;
    for (const ScopeInfo& scope : kScopes) {
        const ScopeOption& design = scopeOption(scope.kind);
        // Alt and the caption's first letter choose the option; the five captions begin with five letters.
        auto* option = new QRadioButton(QString(u'&') + design.caption, scopeFrame_);
        option->setObjectName(design.name);
        option->setGeometry(rectFromTwips(kOptionStepTwips, top, design.widthTwips, kOptionHeightTwips));
        option->installEventFilter(this);
        scopeOptions_.push_back(option);
        top += kOptionStepTwips;
    }
    scopeOptions_.front()->setChecked(true);
    fitOptions();
}

void SearchDialog::fitOptions()
{
    // The designed widths were measured for another desktop's font: an option whose caption needs
    // more grows to it, keeping its place, and the frame grows with it, up to the text box's left edge.
    const int frameLimit = pixelsFromTwips(kSearchTextLeftTwips) - scopeFrame_->x();
    const int frameBorder = scopeFrame_->width() - scopeFrame_->contentsRect().right() - 1;
    int frameWidth = scopeFrame_->width();
    for (QRadioButton* option : scopeOptions_) {
        const int needed = std::min(option->sizeHint().width(), frameLimit - frameBorder - option->x());
        if (needed > option->width()) {
            option->resize(needed, option->height());
        }
        frameWidth = std::max(frameWidth, option->geometry().right() + 1 + frameBorder);
    }
    // The frame was designed for five options; more make it taller.
    const int frameHeight = std::max(scopeFrame_->height(), scopeOptions_.back()->geometry().bottom() + 1
                                                                + pixelsFromTwips(kFrameBottomMarginTwips));
    scopeFrame_->resize(std::min(frameWidth, frameLimit), frameHeight);
}

void SearchDialog::createStatusControls()
{
    progressBar_ = new QProgressBar(this);
    progressBar_->setObjectName(QStringLiteral("ProgressBar1"));
    progressBar_->setRange(0, kProgressSteps);
    progressBar_->setValue(0);
    progressBar_->setTextVisible(false);
    progressBar_->setGeometry(rectFromTwips(3000, 1440, 4575, 255));
    progressBar_->setAccessibleName(QStringLiteral("Search progress"));
    progressBar_->hide();

    const auto createStatusLabel = [this](const QString& name, const QString& caption, QRect place) {
        auto* label = new QLabel(caption, this);
        label->setObjectName(name);
        // A failure's words quote the names a file list holds.
        label->setTextFormat(Qt::PlainText);
        label->setGeometry(place);
        label->hide();
        return label;
    };
    statusLabel_ = createStatusLabel(QStringLiteral("lblSearching"), kSearchingCaption, kStatusLinePlace);
    statusLabel_->setWordWrap(true);
    statusLabel_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // A long message covers the progress below it, which it explains.
    statusLabel_->setAutoFillBackground(true);
    percentLabel_ = createStatusLabel(QStringLiteral("lblComplete"), kNoPercent, rectFromTwips(3000, 1800, 615, 255));
    matchCountLabel_ = createStatusLabel(QStringLiteral("lblResult"), QStringLiteral("0 Matches found"),
                                         rectFromTwips(3000, 2280, 2535, 375));
    statusPaints_ = new PaintPacer({matchCountLabel_, progressBar_, percentLabel_}, PaintPacer::kFrame, this);
}

void SearchDialog::arrangeTabOrder()
{
    QWidget::setTabOrder(searchTextBox_, startButton_);
    QWidget::setTabOrder(startButton_, scopeOptions_.front());
    for (std::size_t i = 1; i < scopeOptions_.size(); ++i) {
        QWidget::setTabOrder(scopeOptions_[i - 1], scopeOptions_[i]);
    }
}

void SearchDialog::fitToControls()
{
    QRect extent;
    for (const QWidget* control : findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        extent |= control->geometry();
    }
    const int margin = pixelsFromTwips(kMarginTwips);
    setFixedSize(extent.right() + 1 + margin, extent.bottom() + 1 + margin);
}

// An option's mnemonic chooses it at once. Qt would show the option pressed for a while before
// choosing it, and an Enter typed meanwhile would search in the option chosen before.
bool SearchDialog::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Shortcut && !static_cast<QShortcutEvent*>(event)->isAmbiguous()) {
        const auto option = std::find(scopeOptions_.begin(), scopeOptions_.end(), watched);
        if (option != scopeOptions_.end()) {
            (*option)->click();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void SearchDialog::keyPressEvent(QKeyEvent* event)
{
    // While the button cancels, Esc presses it; else Esc closes the dialog, as a dialog's Esc does.
    if (event->matches(QKeySequence::Cancel) && escapePressesButton_) {
        event->accept();
        startButton_->click();
        return;
    }
    QDialog::keyPressEvent(event);
}

void SearchDialog::hideEvent(QHideEvent* event)
{
    QDialog::hideEvent(event);
    // The window system hides a window it minimises; every other hide closes the dialog.
    if (!event->spontaneous()) {
        closed_ = true;
        // Its search ends at its next turn, having written nothing more; its files are closed now,
        // so that the result page is free for a search of a newer dialog meanwhile.
        closeEveryOpenFile();
        unloadWhenIdle();
    }
}

void SearchDialog::handleStartSearch()
{
    if (SearchRunning) {
        pressCancel();
        return;
    }
    if (countCharacters(utf8Of(searchTextBox_->currentText())) < kMinimumSearchLength) {
        showTooShortMessage();
        return;
    }
    SearchRunning = true;
    SearchString = searchTextBox_->currentText();
    showSearchingLook();
    rememberSearch(SearchString);
    searchTextBox_->setEnabled(false);
    setButtonCancels(true);
    runSearch(chosenScope());
}

void SearchDialog::pressCancel()
{
    SearchRunning = false;
    runResetPath();
}

void SearchDialog::showTooShortMessage()
{
    showStatus(fromEngine(kTooShortMessage));
    searchTextBox_->setFocus();
    statusLabel_->repaint();
}

void SearchDialog::showSearchingLook()
{
    showStatus(kSearchingCaption);
    statusLabel_->repaint();
    scopeFrame_->setEnabled(false);
}

void SearchDialog::rememberSearch(const QString& text)
{
    const int compared = std::min(searchTextBox_->count(), kRecentSearchesCompared);
    for (int i = 0; i < compared; ++i) {
        if (searchTextBox_->itemText(i) == text) {
            return;
        }
    }
    if (searchTextBox_->count() >= kRecentSearches) {
        searchTextBox_->removeItem(kRecentSearches - 1);
    }
    searchTextBox_->insertItem(0, text);
    // Changing the list may bring another entry into the box; it keeps showing what was searched.
    searchTextBox_->setEditText(text);
}

void SearchDialog::showStatus(const QString& text)
{
    statusLabel_->setText(text);
    const int lowest = pixelsFromTwips(kButtonTopTwips) - kStatusLinePlace.y();
    const int needed = std::clamp(statusLabel_->heightForWidth(kStatusLinePlace.width()), kStatusLinePlace.height(),
                                  std::max(lowest, kStatusLinePlace.height()));
    statusLabel_->setGeometry(kStatusLinePlace.x(), kStatusLinePlace.y(), kStatusLinePlace.width(), needed);
    statusLabel_->raise();
    statusLabel_->show();
}

void SearchDialog::setButtonCancels(bool cancels)
{
    startButton_->setText(cancels ? kCancelCaption : kStartCaption);
    escapePressesButton_ = cancels;
}

const ScopeInfo& SearchDialog::chosenScope() const
{
    // The options are tested in order, all but the last, which is what remains when none is set.
    for (std::size_t i = 0; i + 1 < scopeOptions_.size(); ++i) {
        if (scopeOptions_[i]->isChecked()) {
            return kScopes[i];
        }
    }
    return kScopes.back();
}

void SearchDialog::runSearch(const ScopeInfo& scope)
{
    SearchRun run(scope, systemPathOf(dataFolder_), searchTextOf(SearchString), *this);
    runs_.push_back(ActiveRun{&run});
    const RunOutcome outcome = run.execute();
    // Still the innermost run, so that its end closes its own files and no other's.
    handleRunEnd(outcome, scope);
    runs_.pop_back();
    unloadWhenIdle();
}

void SearchDialog::handleRunEnd(const RunOutcome& outcome, const ScopeInfo& scope)
{
    switch (outcome.end) {
    case RunEnd::Completed:
        runFinishingStep(outcome.resultPage, scope);
        break;
    case RunEnd::Cancelled:
        runResetPath();
        break;
    case RunEnd::DialogClosed:
        // Nothing else: the dialog is gone for the reader.
        SearchRunning = false;
        break;
    case RunEnd::Superseded:
        break;
    case RunEnd::Failed:
        // The count up to the failing line, matches of the page in hand among them.
        showCountedMatches();
        reportFailure(*outcome.failure);
        break;
    }
}

// The page is where the run wrote it: in the catalogue folder, or in the reader's own result folder
// when the reader may not write into the catalogue folder.
void SearchDialog::runFinishingStep(const std::string& resultPage, const ScopeInfo& scope)
{
    closeEveryOpenFile();
    viewer_.showResult(pathFromSystem(resultPage), SearchString, fromEngine(scope.command));
    // A control whose paints are held would leave its last picture on the screen as it is hidden.
    statusPaints_->stop();
    statusLabel_->hide();
    progressBar_->hide();
    progressBar_->setValue(0);
    percentLabel_->hide();
    percentLabel_->setText(kNoPercent);
    matchCountLabel_->hide();
    matchCountLabel_->setText(labelOf(MatchCountText(0)));
    SearchRunning = false;
    runResetPath();
}

void SearchDialog::reportFailure(const Failure& failure)
{
    runResetPath(fromEngine(describeFailure(failure, systemPathOf(dataFolder_))));
}

void SearchDialog::runResetPath(const std::optional<QString>& failureMessage)
{
    scopeFrame_->setEnabled(true);
    searchTextBox_->setEnabled(true);
    // Whatever the reader types next replaces the text just searched.
    putKeyboardInTextBox();
    closeEveryOpenFile();
    // Whatever stays shown shows its last value.
    statusPaints_->stop();
    if (failureMessage) {
        // The button keeps reading "Cancel": the next press only completes the reset.
        showStatus(*failureMessage);
        return;
    }
    statusLabel_->hide();
    progressBar_->hide();
    percentLabel_->hide();
    matchCountLabel_->hide();
    setButtonCancels(false);
}

void SearchDialog::closeEveryOpenFile()
{
    if (!runs_.empty()) {
        runs_.back().run->closeAllFiles();
        runs_.back().filesClosed = true;
    }
}

void SearchDialog::unloadWhenIdle()
{
    if (closed_ && runs_.empty()) {
        deleteLater();
    }
}

Turn SearchDialog::takeTurn()
{
    QCoreApplication::processEvents();
    if (!isVisible()) {
        return Turn::DialogClosed;
    }
    if (!SearchRunning) {
        return Turn::Cancelled;
    }
    // A Cancel press closed this run's files, and the search started after it is still running.
    if (runs_.back().filesClosed) {
        return Turn::Superseded;
    }
    return Turn::GoOn;
}

void SearchDialog::started()
{
    progressBar_->setValue(0);
    progressBar_->show();
    showPercent(kNoPercent);
    uncountedMatches_.reset();
    matchCountLabel_->setText(labelOf(MatchCountText(0)));
    matchCountLabel_->show();
    statusPaints_->start();
}

void SearchDialog::pageSearched(int step, int total)
{
    // Nothing is drawn, nor asked by a screen reader, between two matches of a page: the label
    // takes the page's last count, once.
    showCountedMatches();
    // The bar counts in hundredths of a percent of the pages; the label in whole percents, rounded down.
    const float percent = static_cast<float>(step) / static_cast<float>(total) * 100.0f;
    statusPaints_->changing(progressBar_);
    progressBar_->setValue(qRound(percent * static_cast<float>(kProgressSteps) / 100.0f));
    showPercent(QString::number(percentOf(step, total)) + u'%');
}

void SearchDialog::matchCounted(std::int64_t count)
{
    uncountedMatches_ = count;
}

// Drawn at most once a display frame, like the count and the bar: under X a paint of its own
// after each page waited on the window system, for longer than the search itself.
void SearchDialog::showPercent(const QString& text)
{
    // The same words where the label is already shown are the same pixels.
    if (!percentLabel_->isHidden() && percentLabel_->text() == text) {
        return;
    }
    statusPaints_->changing(percentLabel_);
    percentLabel_->setText(text);
    percentLabel_->show();
}

void SearchDialog::showCountedMatches()
{
    if (!uncountedMatches_) {
        return;
    }
    statusPaints_->changing(matchCountLabel_);
    matchCountLabel_->setText(labelOf(MatchCountText(*uncountedMatches_)));
    matchCountLabel_->show();
    uncountedMatches_.reset();
}

} // namespace morvane
