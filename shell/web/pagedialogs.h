#pragma once

#include <QObject>
#include <QString>

#include <optional>

class QWidget;

namespace morvane {

// The dialogs a page's scripts ask for (alert, confirm, prompt, print), shown so that a page cannot
// hold the reader: each is a window of its own that leaves the browser window free, so that the
// reader can close it, go Home or search while one is up; from the page's second dialog on, the
// dialog offers to prevent its further ones, as browsers do. A page whose dialogs are prevented, or
// that is left or ended while one is up, is answered at once as if the reader had cancelled. What a
// page says is shown as the plain text it is.
//
// The web engine asks for an answer before the page's script goes on: each dialog is waited for in
// an event loop of its own, which ends() ends too.
class PageDialogs final : public QObject {
    Q_OBJECT

public:
    // Over `window`, which may be nullptr.
    explicit PageDialogs(QWidget* window, QObject* parent = nullptr);

    void alert(const QString& message);
    bool confirm(const QString& message);
    // The text the reader gave, or nothing when cancelled.
    std::optional<QString> prompt(const QString& message, const QString& proposed);
    // Whether the page may have the print dialog opened: at once for its first dialog, after the
    // reader's leave for a later one.
    bool mayPrint();

    // A new page in the view: the dialogs of the page before are answered and it is counted anew.
    void startPage();
    // Every dialog up is answered, and the page gets no more.
    void end();

    static constexpr const char* kDialogName = "dlgPage";
    static constexpr const char* kPreventName = "chkPreventDialogs";

signals:
    // Every dialog's loop ends.
    void ending();

private:
    enum class Kind { Alert, Confirm, Prompt, Print };
    struct Answer {
        bool accepted = false;
        QString text;
    };

    Answer ask(Kind kind, const QString& message, const QString& proposed = {});

    QWidget* window_;
    // Counted up for each new page, and at the end: a dialog up meanwhile was the page's before.
    int page_ = 0;
    int asked_ = 0;
    bool prevented_ = false;
};

} // namespace morvane
