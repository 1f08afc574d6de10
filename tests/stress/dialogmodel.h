#pragma once

#include "tests/stress/dialogview.h"
#include "tests/stress/referencesearches.h"

#include <optional>
#include <string>
#include <vector>

namespace morvane::testkit {

// What the program should show after each thing the reader does, worked out from the dialog's
// state table and from reference runs of the same searches: the Search dialog open now (and those
// closed before), the result page on disk, how many result pages the browser window was sent,
// and whether the program has ended. Tell it every action as it happens, in the same order,
// including those done inside a search's yield.
class DialogModel final {
public:
    explicit DialogModel(ReferenceSearches& references);

    bool dialogOpen() const { return current_ >= 0; }
    // The dialog open now.
    const DialogView& view() const;
    // A dialog by the number openSearch() gave it, closed or not.
    const DialogView& viewOf(int dialog) const;
    int currentDialog() const { return current_; }

    // A search box left with fewer characters than this refuses to search.
    static bool tooShort(const QString& text);

    void openSearch();
    void type(const QString& text);
    void chooseOption(int option);
    // A press of the button, by mouse or by Enter in the search box; when it starts a search, the
    // number of its run. `damage` names the state of the catalogue.
    std::optional<int> press(int damage);
    // Esc presses the button while it reads "Cancel"; else it closes the dialog.
    bool escapeCloses() const;
    // Closes the dialog open now and answers its number.
    int closeDialog();
    void exit();

    // The run has come to its yield numbered `yieldNumber` (from 1), with no press yet in it.
    void yieldReached(int run, int yieldNumber);
    // The press that started the run has returned.
    void runReturned(int run);
    const ReferenceRun& referenceOf(int run) const;

    const std::optional<std::string>& resultPage() const { return resultPage_; }
    int resultsShown() const { return resultsShown_; }
    bool ended() const { return ended_; }

private:
    struct Dialog {
        DialogView view;
        bool closed = false;
        std::vector<int> runsInside; // innermost last
    };
    struct Run {
        int dialog;
        const ReferenceRun* reference;
        bool interrupted = false;          // something was done at one of its yields
        bool cancelledFromOutside = false; // a Cancel press reset the dialog under it
    };

    Dialog& current();
    void endAsReferenceRunEnds(const Run& run, DialogView& view);
    static void resetPath(DialogView& view);

    ReferenceSearches& references_;
    std::vector<Dialog> dialogs_;
    std::vector<Run> runs_;
    int current_ = -1;
    std::optional<std::string> resultPage_;
    int resultsShown_ = 0;
    bool ended_ = false;
};

} // namespace morvane::testkit
