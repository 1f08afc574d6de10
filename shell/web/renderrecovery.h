#pragma once

#include <QObject>
#include <QTimer>
#include <QUrl>
#include <QWebEnginePage>

namespace morvane {

class CataloguePage;

// Brings a page back when the web engine's process that draws it ends abnormally (a crash, or the
// system ending it): the page is loaded again once, its content frame back on the document it
// showed or was about to show, and if the process ends abnormally again while the same page is
// shown, a plain message page of the program's own takes its place. The message names the
// document the reader was reading (the content frame's, not the frameset's), tells how the
// process ended, and offers to show that document again, or as plain text.
//
// A page whose process stops answering (a script of it that never ends) holds the reader's window:
// nothing that needs the page, Home, Back, a new search, would be done, and the caption would read
// "Working..." for ever. The process is asked every kProbeMs whether it is there; one that has not
// answered over kUnansweredProbes of them, while the page had nothing else to tell, is ended, and
// the page is led again where the program was leading it, or, where it was leading it nowhere, the
// message page takes its place: loaded again, the page would stop answering again. The probes are
// counted rather than the time, since the answer can only come while the program's own thread takes
// events, as it does at each probe; the limit is some times what the longest result page of a
// catalogue ten times the bundled one keeps its process from answering (1.6 s).
class RenderRecovery final : public QObject {
    Q_OBJECT

public:
    static constexpr int kProbeMs = 1000;
    static constexpr int kUnansweredProbes = 10;

    // `page` must outlive the recovery.
    explicit RenderRecovery(CataloguePage* page, QObject* parent = nullptr);

    // The words of the message page for the document at `address`, whose drawing process ended
    // twice, the second time with `status`, as HTML.
    static QString messagePage(const QUrl& address, QWebEnginePage::RenderProcessTerminationStatus status);
    // The same for the document whose drawing process stopped answering and was ended.
    static QString stoppedAnsweringPage(const QUrl& address);

signals:
    // The page is on its way again, loaded anew or replaced by the message page.
    void recovering();

private:
    void handleTermination(QWebEnginePage::RenderProcessTerminationStatus status);
    void recover(const QUrl& address, const QUrl& read, QWebEnginePage::RenderProcessTerminationStatus status);
    void probe();
    void endUnansweringProcess();

    CataloguePage* page_;
    // The page loaded again after its drawing process ended, for as long as it is shown.
    QUrl reloaded_;
    QTimer probes_;
    // The probes since the oldest question the process has not answered; -1 when none is open.
    int unanswered_ = -1;
    // Counts the questions, so that an answer to one before the page last changed is not taken.
    int question_ = 0;
    bool endedForNotAnswering_ = false;
};

} // namespace morvane
