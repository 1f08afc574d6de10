#include "dialog/searchdialog.h"

#include "dialog/twips.h"
#include "engine/matchtally.h"
#include "engine/windows1252.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QFile>
#include <QGroupBox>
#include <QHideEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>

#include <algorithm>
#include <utility>

namespace morvane {

using namespace Qt::StringLiterals;

struct ScopeOption {
    const char* name;
    const char* caption;
    int top;   // in twips, inside the frame; every option starts 360 twips from its left edge
    int width; // in twips
    ScopeKind scope;
};

namespace {

constexpr std::array<ScopeOption, 5> kScopeOptions = {{
    {"optBandNames", "Band Names", 360, 1815, ScopeKind::BandNames},
    {"optPersonnelListings", "Personnel Listings", 720, 1815, ScopeKind::PersonnelListings},
    {"optDiscographies", "Discographies", 1080, 1695, ScopeKind::Discographies},
    {"optCompilations", "Compilations", 1440, 1695, ScopeKind::Compilations},
    {"optAllText", "All Text", 1800, 1815, ScopeKind::AllText},
}};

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

const QString kStartCaption = u"Start Search"_s;
const QString kCancelCaption = u"Cancel"_s;
const QString kSearchingCaption = u"Searching..."_s;

// The engine's words are Windows-1252 bytes, since file names in them come from file lists.
QString fromEngine(std::string_view text)
{
    return QString::fromStdString(decodeWindows1252(text));
}

std::string utf8Of(const QString& text)
{
    return text.toUtf8().toStdString();
}

// A path as the engine opens it: in the file system's own encoding.
std::string engineFolderOf(const QString& folder)
{
    return QFile::encodeName(folder).toStdString();
}

SearchText searchTextOf(const QString& typed)
{
    // A QString always converts to valid UTF-8 (an unpaired surrogate becomes U+FFFD), so the
    // conversion cannot fail here.
    return encodeSearchText(utf8Of(typed)).value();
}

} // namespace

SearchDialog::SearchDialog(ResultViewer& viewer, QString dataFolder, QWidget* parent)
    : SearchDialog(viewer, std::move(dataFolder), &SearchDialog::engineRun, parent)
{
}

SearchDialog::SearchDialog(ResultViewer& viewer, QString dataFolder, SearchRunFactory makeRun, QWidget* parent)
    : QDialog(parent), viewer_(viewer), dataFolder_(std::move(dataFolder)), makeRun_(std::move(makeRun))
{
    setObjectName(u"frmSearch"_s);
    setWindowTitle(u"Search"_s);
    setModal(false);
    createControls();
    arrangeTabOrder();
    fitToControls();
}

SearchDialog* SearchDialog::showDialog(QPointer<SearchDialog>& held, ResultViewer& viewer, const QString& dataFolder,
                                       QWidget* parent)
{
    if (!held || held->isClosed()) {
        held = new SearchDialog(viewer, dataFolder, parent);
    }
    held->show();
    held->raise();
    held->activateWindow();
    return held;
}

std::unique_ptr<SearchRun> SearchDialog::engineRun(ScopeKind scope, const std::string& dataFolder, SearchText text,
                                                   SearchHost& host)
{
    return std::make_unique<SearchRun>(scope, dataFolder, std::move(text), host);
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
    Label1 = new QLabel(u"Enter Search Text"_s, this);
    Label1->setObjectName(u"Label1"_s);
    Label1->setGeometry(rectFromTwips(360, 360, 2175, 375));

    cboSearchText = new QComboBox(this);
    cboSearchText->setObjectName(u"cboSearchText"_s);
    cboSearchText->setEditable(true);
    // The list holds the recent searches, kept by the dialog itself; the box neither adds what is
    // typed nor completes it from the list.
    cboSearchText->setInsertPolicy(QComboBox::NoInsert);
    cboSearchText->setCompleter(nullptr);
    cboSearchText->setGeometry(rectFromTwips(kSearchTextLeftTwips, 360, 4560, 315));
    // The label beside the box is no buddy of it, so the box and its text field carry the name.
    cboSearchText->setAccessibleName(u"Search text"_s);
    cboSearchText->lineEdit()->setAccessibleName(u"Search text"_s);
}

void SearchDialog::createButton()
{
    cmdStartSearch = new QPushButton(kStartCaption, this);
    cmdStartSearch->setObjectName(u"cmdStartSearch"_s);
    cmdStartSearch->setGeometry(rectFromTwips(5880, kButtonTopTwips, 1695, 495));
    connect(cmdStartSearch, &QPushButton::clicked, this, &SearchDialog::handleStartSearch);
}

void SearchDialog::createScopeFrame()
{
    Frame1 = new QGroupBox(u"Type"_s, this);
    Frame1->setObjectName(u"Frame1"_s);
    Frame1->setGeometry(rectFromTwips(360, 960, 2415, 2175));
    for (std::size_t i = 0; i < kScopeOptions.size(); ++i) {
        const ScopeOption& option = kScopeOptions[i];
        auto* button = new QRadioButton(QString::fromLatin1(option.caption), Frame1);
        button->setObjectName(QString::fromLatin1(option.name));
        button->setGeometry(rectFromTwips(360, option.top, option.width, 255));
        scopeOptions_[i] = button;
    }
    scopeOptions_.front()->setChecked(true);
    fitOptionCaptions();
}

void SearchDialog::fitOptionCaptions()
{
    // The designed widths were measured for another desktop's font: an option whose caption needs
    // more grows to it, keeping its place, and the frame grows with it, up to the text box's left edge.
    const int frameLimit = pixelsFromTwips(kSearchTextLeftTwips) - Frame1->x();
    const int frameBorder = Frame1->width() - Frame1->contentsRect().right() - 1;
    int frameWidth = Frame1->width();
    for (QRadioButton* option : scopeOptions_) {
        const int needed = std::min(option->sizeHint().width(), frameLimit - frameBorder - option->x());
        if (needed > option->width()) {
            option->resize(needed, option->height());
        }
        frameWidth = std::max(frameWidth, option->geometry().right() + 1 + frameBorder);
    }
    Frame1->resize(std::min(frameWidth, frameLimit), Frame1->height());
}

void SearchDialog::createStatusControls()
{
    ProgressBar1 = new QProgressBar(this);
    ProgressBar1->setObjectName(u"ProgressBar1"_s);
    ProgressBar1->setRange(0, kProgressSteps);
    ProgressBar1->setValue(0);
    ProgressBar1->setTextVisible(false);
    ProgressBar1->setGeometry(rectFromTwips(3000, 1440, 4575, 255));
    ProgressBar1->setAccessibleName(u"Search progress"_s);
    ProgressBar1->hide();

    const auto createStatusLabel = [this](const QString& name, const QString& caption, QRect place) {
        auto* label = new QLabel(caption, this);
        label->setObjectName(name);
        label->setGeometry(place);
        label->hide();
        return label;
    };
    lblSearching = createStatusLabel(u"lblSearching"_s, kSearchingCaption, kStatusLinePlace);
    lblSearching->setWordWrap(true);
    lblSearching->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // A long message covers the progress below it, which it explains.
    lblSearching->setAutoFillBackground(true);
    lblComplete = createStatusLabel(u"lblComplete"_s, u"0%"_s, rectFromTwips(3000, 1800, 615, 255));
    lblResult = createStatusLabel(u"lblResult"_s, u"0 Matches found"_s, rectFromTwips(3000, 2280, 2535, 375));
}

void SearchDialog::arrangeTabOrder()
{
    QWidget::setTabOrder(cboSearchText, cmdStartSearch);
    QWidget::setTabOrder(cmdStartSearch, scopeOptions_.front());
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

void SearchDialog::keyPressEvent(QKeyEvent* event)
{
    // Esc acts only as the Cancel key; the dialog is closed through its window frame.
    if (event->matches(QKeySequence::Cancel)) {
        event->accept();
        if (escapePressesButton_) {
            cmdStartSearch->click();
        }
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
        // Its search ends at its next look at the dialog, having written nothing more; its files
        // are closed now, so that the result page is free for a search of a newer dialog meanwhile.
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
    if (countCharacters(utf8Of(cboSearchText->currentText())) < kMinimumSearchLength) {
        showTooShortMessage();
        return;
    }
    SearchRunning = true;
    SearchString = cboSearchText->currentText();
    showSearchingLook();
    rememberSearch(SearchString);
    cboSearchText->setEnabled(false);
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
    cboSearchText->setFocus();
    lblSearching->repaint();
}

void SearchDialog::showSearchingLook()
{
    showStatus(kSearchingCaption);
    lblSearching->repaint();
    Frame1->setEnabled(false);
}

void SearchDialog::rememberSearch(const QString& text)
{
    const int compared = std::min(cboSearchText->count(), kRecentSearchesCompared);
    for (int i = 0; i < compared; ++i) {
        if (cboSearchText->itemText(i) == text) {
            return;
        }
    }
    if (cboSearchText->count() >= kRecentSearches) {
        cboSearchText->removeItem(kRecentSearches - 1);
    }
    cboSearchText->insertItem(0, text);
    // Changing the list may bring another entry into the box; it keeps showing what was searched.
    cboSearchText->setEditText(text);
}

void SearchDialog::showStatus(const QString& text)
{
    lblSearching->setText(text);
    const int lowest = pixelsFromTwips(kButtonTopTwips) - kStatusLinePlace.y();
    const int needed = std::clamp(lblSearching->heightForWidth(kStatusLinePlace.width()), kStatusLinePlace.height(),
                                  std::max(lowest, kStatusLinePlace.height()));
    lblSearching->setGeometry(kStatusLinePlace.x(), kStatusLinePlace.y(), kStatusLinePlace.width(), needed);
    lblSearching->raise();
    lblSearching->show();
}

void SearchDialog::setButtonCancels(bool cancels)
{
    cmdStartSearch->setText(cancels ? kCancelCaption : kStartCaption);
    escapePressesButton_ = cancels;
}

const ScopeOption& SearchDialog::chosenScope() const
{
    // The options are tested in order, all but the last, which is what remains when none is set.
    for (std::size_t i = 0; i + 1 < scopeOptions_.size(); ++i) {
        if (scopeOptions_[i]->isChecked()) {
            return kScopeOptions[i];
        }
    }
    return kScopeOptions.back();
}

void SearchDialog::runSearch(const ScopeOption& option)
{
    const std::unique_ptr<SearchRun> run =
        makeRun_(option.scope, engineFolderOf(dataFolder_), searchTextOf(SearchString), *this);
    SearchRun* const interrupted = std::exchange(activeRun_, run.get());
    ++runsInside_;
    const RunOutcome outcome = run->execute();
    --runsInside_;
    if (outcome.end == RunEnd::Failed) {
        reportFailure(*outcome.failure);
    }
    activeRun_ = interrupted;
    unloadWhenIdle();
}

void SearchDialog::reportFailure(const Failure& failure)
{
    runResetPath(fromEngine(describeFailure(failure, engineFolderOf(dataFolder_))));
}

void SearchDialog::runResetPath(const std::optional<QString>& failureMessage)
{
    Frame1->setEnabled(true);
    cboSearchText->setEnabled(true);
    closeEveryOpenFile();
    if (failureMessage) {
        // The button keeps reading "Cancel": the next press only completes the reset.
        showStatus(*failureMessage);
        return;
    }
    lblSearching->hide();
    ProgressBar1->hide();
    lblComplete->hide();
    lblResult->hide();
    setButtonCancels(false);
}

void SearchDialog::closeEveryOpenFile()
{
    if (activeRun_ != nullptr) {
        activeRun_->closeAllFiles();
    }
}

void SearchDialog::unloadWhenIdle()
{
    if (closed_ && runsInside_ == 0) {
        deleteLater();
    }
}

QString SearchDialog::resultPagePath() const
{
    return dataFolder_ + u'/' + fromEngine(SearchRun::kResultPage);
}

void SearchDialog::setProgressValue(float percent)
{
    ProgressBar1->setValue(qRound(percent * static_cast<float>(kProgressSteps) / 100.0f));
}

void SearchDialog::setProgressVisible(bool visible)
{
    ProgressBar1->setVisible(visible);
}

void SearchDialog::setPercentText(std::string_view text)
{
    lblComplete->setText(fromEngine(text));
}

void SearchDialog::setPercentVisible(bool visible)
{
    lblComplete->setVisible(visible);
}

void SearchDialog::repaintPercent()
{
    lblComplete->repaint();
}

void SearchDialog::setMatchText(std::string_view text)
{
    lblResult->setText(fromEngine(text));
}

void SearchDialog::setMatchVisible(bool visible)
{
    lblResult->setVisible(visible);
}

void SearchDialog::yield()
{
    QCoreApplication::processEvents();
}

bool SearchDialog::stillShown()
{
    return isVisible();
}

bool SearchDialog::searchRunning()
{
    return SearchRunning;
}

void SearchDialog::clearSearchRunning()
{
    SearchRunning = false;
}

void SearchDialog::finish()
{
    closeEveryOpenFile();
    viewer_.showResult(resultPagePath());
    lblSearching->hide();
    ProgressBar1->hide();
    ProgressBar1->setValue(0);
    lblComplete->hide();
    lblComplete->setText(u"0%"_s);
    lblResult->hide();
    lblResult->setText(fromEngine(matchCountText(0)));
    SearchRunning = false;
    runResetPath();
}

void SearchDialog::reset()
{
    runResetPath();
}

} // namespace morvane
