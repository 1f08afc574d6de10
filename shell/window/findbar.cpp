#include "shell/window/findbar.h"

#include "shell/web/searchmarks.h"
#include "shell/widgets/enterkey.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QToolButton>
#include <QWebEngineFindTextResult>
#include <QWebEnginePage>

namespace morvane {
namespace {

// The width of the text to find, in characters.
constexpr int kFindTextCharacters = 30;

} // namespace

FindBar::FindBar(QWebEnginePage* page, SearchMarks* marks, QWidget* parent)
    : QWidget(parent),
      page_(page),
      marks_(marks)
{
    setObjectName(QStringLiteral("fraFind"));
    setAccessibleName(tr("Find in page"));
    createControls();
    connect(page_, &QWebEnginePage::findTextFinished, this, &FindBar::showMatches);
    connect(marks_, &SearchMarks::counting, this, &FindBar::handleCounting);
    connect(marks_, &SearchMarks::marked, this, &FindBar::handleMarked);
    connect(marks_, &SearchMarks::stepped, this, &FindBar::showCount);
    connect(marks_, &SearchMarks::unmarked, this, &FindBar::handleUnmarked);
    hide();
}

void FindBar::createControls()
{
    findLabel_ = new QLabel(tr("F&ind:"), this);
    findLabel_->setObjectName(QStringLiteral("lblFind"));
    findText_ = new QLineEdit(this);
    findText_->setObjectName(QStringLiteral("txtFind"));
    findText_->setAccessibleName(tr("Text to find"));
    findLabel_->setBuddy(findText_);
    findText_->installEventFilter(this);
    connect(findText_, &QLineEdit::textEdited, this, &FindBar::handleTextEdited);

    previousButton_ = new QPushButton(tr("&Previous"), this);
    previousButton_->setObjectName(QStringLiteral("cmdFindPrevious"));
    connect(previousButton_, &QPushButton::clicked, this, &FindBar::findPrevious);
    nextButton_ = new QPushButton(tr("&Next"), this);
    nextButton_->setObjectName(QStringLiteral("cmdFindNext"));
    connect(nextButton_, &QPushButton::clicked, this, &FindBar::findNext);
    // A click on either button leaves the keyboard in the text, where Enter goes on searching.
    previousButton_->setFocusPolicy(Qt::TabFocus);
    nextButton_->setFocusPolicy(Qt::TabFocus);

    matchesLabel_ = new QLabel(this);
    matchesLabel_->setObjectName(QStringLiteral("lblMatches"));
    matchesLabel_->hide();

    closeButton_ = new QToolButton(this);
    closeButton_->setObjectName(QStringLiteral("cmdFindClose"));
    closeButton_->setIcon(QIcon::fromTheme(QStringLiteral("window-close"),
                                           style()->standardIcon(QStyle::SP_TitleBarCloseButton)));
    closeButton_->setToolTip(tr("Close the find bar (Esc)"));
    closeButton_->setAccessibleName(tr("Close the find bar"));
    closeButton_->setAutoRaise(true);
    connect(closeButton_, &QToolButton::clicked, this, &FindBar::dismiss);

    // The text keeps its width, so that the buttons after it stay where they are whatever the count.
    findText_->setFixedWidth(findText_->fontMetrics().averageCharWidth() * kFindTextCharacters);

    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(3, 2, 3, 2);
    row->addWidget(findLabel_);
    row->addWidget(findText_);
    row->addWidget(previousButton_);
    row->addWidget(nextButton_);
    row->addWidget(matchesLabel_);
    row->addStretch(1);
    row->addWidget(closeButton_);
}

void FindBar::open()
{
    show();
    takeKeyboard();
    emit openedOrDismissed();
    // The page may have changed since the last search; marks are kept up to date on their own.
    if (!onMarks_ && !findText_->text().isEmpty()) {
        find(false);
    }
}

void FindBar::dismiss()
{
    leaveMarks();
    closeBar();
}

void FindBar::leavePage()
{
    if (!onMarks_ && !isHidden()) {
        closeBar();
    }
}

void FindBar::findNext()
{
    find(false);
}

void FindBar::findPrevious()
{
    find(true);
}

QString FindBar::matchesText() const
{
    return matchesLabel_->isHidden() ? QString() : matchesLabel_->text();
}

QList<QWidget*> FindBar::keyboardStops() const
{
    return {findText_, previousButton_, nextButton_, closeButton_};
}

bool FindBar::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == findText_ && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (isEnter(key)) {
            find(key->modifiers().testFlag(Qt::ShiftModifier));
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void FindBar::find(bool backward)
{
    if (onMarks_) {
        marks_->step(backward);
        return;
    }
    const QString text = findText_->text();
    if (text.isEmpty()) {
        // An empty search takes the marks off and answers nothing.
        page_->findText(QString());
        matchesLabel_->hide();
        emit matchesCounted();
        return;
    }
    page_->findText(text, backward ? QWebEnginePage::FindBackward : QWebEnginePage::FindFlags());
}

void FindBar::showMatches(const QWebEngineFindTextResult& result)
{
    if (onMarks_ || findText_->text().isEmpty()) {
        return;
    }
    showCount(result.activeMatch(), result.numberOfMatches());
}

void FindBar::showCount(int current, int total)
{
    counting_ = false;
    matchesLabel_->setText(total == 0 ? tr("No matches") : tr("%1 of %2").arg(current).arg(total));
    matchesLabel_->show();
    emit matchesCounted();
}

// Another text is the reader's own search of the page.
void FindBar::handleTextEdited()
{
    leaveMarks();
    find(false);
}

// A long result page takes a while to arrive and be lit: the bar tells the reader the count is
// coming, and takes the keyboard, so that Enter goes from mark to mark once they are there.
void FindBar::handleCounting(const QString& text)
{
    showMarksText(text);
    counting_ = true;
    matchesLabel_->setText(tr("Counting..."));
    matchesLabel_->show();
    takeKeyboard();
}

// On a section reached from the result page, the keyboard stays where the reader has it.
void FindBar::handleMarked(const QString& text, int current, int total)
{
    showMarksText(text);
    showCount(current, total);
}

void FindBar::showMarksText(const QString& text)
{
    onMarks_ = true;
    page_->findText(QString());
    findText_->setText(text);
    if (isHidden()) {
        show();
        emit openedOrDismissed();
    }
}

// The marked page is gone, or the result page awaited never came: the bar goes with it.
void FindBar::handleUnmarked()
{
    onMarks_ = false;
    counting_ = false;
    closeBar();
    emit matchesCounted();
}

void FindBar::closeBar()
{
    if (isAncestorOf(QApplication::focusWidget())) {
        emit givingUpTheKeyboard();
    }
    hide();
    page_->findText(QString());
    matchesLabel_->hide();
    emit openedOrDismissed();
}

void FindBar::takeKeyboard()
{
    findText_->setFocus(Qt::OtherFocusReason);
    findText_->selectAll();
}

void FindBar::leaveMarks()
{
    if (onMarks_) {
        onMarks_ = false;
        marks_->clear();
    }
}

} // namespace morvane
