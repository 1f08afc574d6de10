/*
 * Turns a page's script dialogs into windows and hands the reader's answer back as a return value.
 * The public calls for a message go through ask(), which builds the dialog and blocks in a local
 * event loop until the dialog finishes, is destroyed or ending() is emitted. Because events run
 * meanwhile, startPage() and end() can be called during that wait; the page_ counter tells the
 * waiting call that its answer is out of date.
 */
#include "shell/web/pagedialogs.h"

#include "shell/productname.h"

#include <QCheckBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QEventLoop>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace morvane {
namespace {

// What a dialog shows of a page's message, which may be of any length.
constexpr qsizetype kLongestMessage = 2000;

// A message of exactly 2000 characters is shown whole; one of 2001 becomes its first 2000 and an
// ellipsis.
QString shownMessage(const QString& message)
{
    return message.size() <= kLongestMessage ? message : message.left(kLongestMessage) + QChar(0x2026);
}

} // namespace

PageDialogs::PageDialogs(QWidget* window, QObject* parent)
    : QObject(parent),
      window_(window)
{
}

void PageDialogs::alert(const QString& message)
{
    ask(Kind::Alert, message);
}

bool PageDialogs::confirm(const QString& message)
{
    return ask(Kind::Confirm, message).accepted;
}

std::optional<QString> PageDialogs::prompt(const QString& message, const QString& proposed)
{
    const Answer answer = ask(Kind::Prompt, message, proposed);
    if (!answer.accepted) {
        return std::nullopt;
    }
    return answer.text;
}

bool PageDialogs::mayPrint()
{
    if (prevented_) {
        return false;
    }
    // The first request passes without a dialog but is counted, so a following alert makes asked_
    // 2 and carries the checkbox.
    if (asked_ == 0) {
        ++asked_;
        return true;
    }
    return ask(Kind::Print, tr("The page asks to be printed.")).accepted;
}

void PageDialogs::startPage()
{
    // The counter must change before ending() is emitted, so that each ask() woken by it sees
    // another page and returns the default answer, not accepted.
    ++page_;
    asked_ = 0;
    prevented_ = false;
    emit ending();
}

void PageDialogs::end()
{
    ++page_;
    prevented_ = true;
    emit ending();
}

PageDialogs::Answer PageDialogs::ask(Kind kind, const QString& message, const QString& proposed)
{
    if (prevented_) {
        return {};
    }
    ++asked_;
    const int page = page_;
    QPointer<QDialog> dialog = new QDialog(window_);
    dialog->setObjectName(QLatin1String(kDialogName));
    dialog->setWindowTitle(productName());
    auto* layout = new QVBoxLayout(dialog);
    auto* text = new QLabel(shownMessage(message), dialog);
    text->setObjectName(QStringLiteral("lblPageMessage"));
    text->setTextFormat(Qt::PlainText);
    text->setWordWrap(true);
    layout->addWidget(text);
    QLineEdit* answerField = nullptr;
    if (kind == Kind::Prompt) {
        answerField = new QLineEdit(proposed, dialog);
        answerField->setObjectName(QStringLiteral("txtPageAnswer"));
        layout->addWidget(answerField);
    }
    QCheckBox* prevent = nullptr;
    if (asked_ > 1) {
        prevent = new QCheckBox(tr("Prevent this page from opening more dialogs"), dialog);
        prevent->setObjectName(QLatin1String(kPreventName));
        layout->addWidget(prevent);
    }
    auto* buttons = new QDialogButtonBox(kind == Kind::Alert ? QDialogButtonBox::Ok
                                                             : QDialogButtonBox::Ok | QDialogButtonBox::Cancel,
                                         dialog);
    if (kind == Kind::Print) {
        buttons->button(QDialogButtonBox::Ok)->setText(tr("&Print"));
    }
    connect(buttons, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
    layout->addWidget(buttons);

    QEventLoop waiting;
    connect(dialog, &QDialog::finished, &waiting, &QEventLoop::quit);
    connect(dialog, &QObject::destroyed, &waiting, &QEventLoop::quit);
    connect(this, &PageDialogs::ending, &waiting, &QEventLoop::quit);
    // Shown with show() and not exec(), which would make the dialog modal and block the browser
    // window.
    dialog->show();
    waiting.exec();

    Answer answer;
    // The dialog is null here if it was destroyed with its parent window during the wait. The
    // checkbox counts whichever button closed the dialog, Cancel included.
    if (dialog && page == page_) {
        answer.accepted = dialog->result() == QDialog::Accepted;
        answer.text = answerField != nullptr ? answerField->text() : QString();
        prevented_ = prevent != nullptr && prevent->isChecked();
    }
    delete dialog.data();
    return answer;
}

} // namespace morvane
