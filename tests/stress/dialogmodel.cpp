/*
 * Predicts what a search dialog shows after each action, taking the outcome of a search from a
 * reference run instead of searching. A press may start a run and gives its number, which
 * yieldReached and runReturned then take. While a run yields, the user may cancel, search again or
 * close the dialog, so runs can nest, and each dialog keeps a stack of those inside it. Closed
 * dialogs and ended runs stay in their lists, because their positions serve as their numbers.
 */
#include "tests/stress/dialogmodel.h"

#include "engine/scopes/scope.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace morvane::testkit {
namespace {

constexpr qsizetype kMinimumCharacters = 3;
constexpr qsizetype kRecentSearches = 8;
// One fewer than are kept, so the eighth entry isn't seen as a repeat.
constexpr qsizetype kRecentSearchesCompared = 7;

// The scope of the option chosen; with none chosen the options are all passed over, to the last.
ScopeKind scopeOfOption(int option)
{
    return option >= 0 ? kScopes[static_cast<std::size_t>(option)].kind : kScopes.back().kind;
}

// A text among the first seven changes nothing, not even the order. With a to h stored, searching
// c leaves the list alone; h goes unnoticed, is dropped as the last entry and put in front, giving
// h, a to g.
void remember(QStringList& recent, const QString& text)
{
    if (recent.mid(0, kRecentSearchesCompared).contains(text)) {
        return;
    }
    if (recent.size() >= kRecentSearches) {
        recent.removeAt(kRecentSearches - 1);
    }
    recent.prepend(text);
}

DialogView freshDialog()
{
    return DialogView{.look = atRest(),
                      .percent = QStringLiteral("0%"),
                      .matches = QStringLiteral("0 Matches found"),
                      .boxText = {},
                      .recentSearches = {},
                      .option = 0};
}

} // namespace

DialogModel::DialogModel(ReferenceSearches& references)
    : references_(references)
{
}

// Needs an open dialog: after closeDialog the index is -1, which at() rejects.
const DialogView& DialogModel::view() const
{
    return dialogs_.at(static_cast<std::size_t>(current_)).view;
}

const DialogView& DialogModel::viewOf(int dialog) const
{
    return dialogs_.at(static_cast<std::size_t>(dialog)).view;
}

DialogModel::Dialog& DialogModel::current()
{
    return dialogs_.at(static_cast<std::size_t>(current_));
}

bool DialogModel::tooShort(const QString& text)
{
    // Counts code points, not UTF-16 units: two emoji may take four units and are still too short.
    return text.toUcs4().size() < kMinimumCharacters;
}

void DialogModel::openSearch()
{
    if (!dialogOpen()) {
        dialogs_.push_back(Dialog{.view = freshDialog(), .closed = false, .runsInside = {}});
        current_ = static_cast<int>(dialogs_.size()) - 1;
    }
}

void DialogModel::type(const QString& text)
{
    if (current().view.look.boxEnabled) {
        current().view.boxText = text;
    }
}

void DialogModel::chooseOption(int option)
{
    if (current().view.look.frameEnabled) {
        current().view.option = option;
    }
}

// Gives the new run's number, or nothing if the press cancelled, completed a reset or met too
// short a text.
std::optional<int> DialogModel::press(int damage)
{
    Dialog& dialog = current();
    DialogView& view = dialog.view;
    if (view.look.searchRunning) {
        // Cancel, or the press that completes the reset after a failure.
        view.look.searchRunning = false;
        resetPath(view);
        if (!dialog.runsInside.empty()) {
            // Marks the innermost run, so that it can tell on its return that a search running by
            // then isn't its own.
            runs_.at(static_cast<std::size_t>(dialog.runsInside.back())).cancelledFromOutside = true;
        }
        return std::nullopt;
    }
    if (tooShort(view.boxText)) {
        view.look.status = kTooShort;
        return std::nullopt;
    }
    view.look.searchRunning = true;
    view.look.status = QStringLiteral("Searching...");
    view.look.frameEnabled = false;
    view.look.boxEnabled = false;
    view.look.button = QStringLiteral("Cancel");
    remember(view.recentSearches, view.boxText);
    runs_.push_back(Run{.dialog = current_,
                        .reference = &references_.of(damage, scopeOfOption(view.option), view.boxText)});
    const int run = static_cast<int>(runs_.size()) - 1;
    dialog.runsInside.push_back(run);
    return run;
}

bool DialogModel::escapeCloses() const
{
    // Goes by the button's text, which still reads "Cancel" after a failure, so Escape closes the
    // dialog only after another press.
    return view().look.button != QLatin1String("Cancel");
}

int DialogModel::closeDialog()
{
    const int closed = current_;
    current().closed = true;
    current_ = -1;
    return closed;
}

void DialogModel::exit()
{
    ended_ = true;
    if (dialogOpen()) {
        closeDialog();
    }
}

void DialogModel::yieldReached(int run, int yieldNumber)
{
    Run& running = runs_.at(static_cast<std::size_t>(run));
    running.interrupted = true;
    // Yields are counted from 1, so yield 1 is entry 0.
    const YieldMoment& moment = running.reference->yields.at(static_cast<std::size_t>(yieldNumber - 1));
    // The run's own dialog, which need not be the open one any more.
    DialogView& view = dialogs_.at(static_cast<std::size_t>(running.dialog)).view;
    view.look = searching();
    view.percent = moment.percent;
    view.matches = moment.matches;
    resultPage_ = running.reference->page.value().substr(0, moment.pageBytes);
}

void DialogModel::runReturned(int run)
{
    const Run& ended = runs_.at(static_cast<std::size_t>(run));
    Dialog& dialog = dialogs_.at(static_cast<std::size_t>(ended.dialog));
    EXPECT_FALSE(dialog.runsInside.empty() || dialog.runsInside.back() != run) << "runs end innermost first";
    std::erase(dialog.runsInside, run);
    // Without a yield no action could come between, so the reference outcome holds unchanged.
    if (!ended.interrupted) {
        endAsReferenceRunEnds(ended, dialog.view);
        return;
    }
    // The checks a run makes after each yield, in their order.
    if (dialog.closed) {
        dialog.view.look.searchRunning = false;
        return;
    }
    if (!dialog.view.look.searchRunning) {
        resetPath(dialog.view);
        return;
    }
    // Cancelled, yet a search is running: a later run in the same dialog owns the view now, even
    // if it has failed, so this one leaves it alone.
    if (ended.cancelledFromOutside) {
        return;
    }
    endAsReferenceRunEnds(ended, dialog.view);
}

const ReferenceRun& DialogModel::referenceOf(int run) const
{
    return *runs_.at(static_cast<std::size_t>(run)).reference;
}

void DialogModel::endAsReferenceRunEnds(const Run& run, DialogView& view)
{
    const ReferenceRun& reference = *run.reference;
    // Before the completion check, since a failed run may leave a page too.
    if (reference.page) {
        resultPage_ = reference.page;
    }
    if (reference.completed) {
        ++resultsShown_;
        view.percent = QStringLiteral("0%");
        view.matches = QStringLiteral("0 Matches Found");
        view.look.searchRunning = false;
        resetPath(view);
        return;
    }
    // The failure is reported; the button keeps reading "Cancel" and the search stays running.
    view.look.frameEnabled = true;
    view.look.boxEnabled = true;
    view.look.status = reference.failureMessage;
    view.look.progressShown = reference.progressShown;
    view.look.percentShown = reference.progressShown;
    view.look.matchesShown = reference.progressShown;
    view.percent = reference.percent.value_or(view.percent);
    view.matches = reference.matches.value_or(view.matches);
}

// Leaves searchRunning, the percentage and the matches as they are; callers see to those.
void DialogModel::resetPath(DialogView& view)
{
    view.look.frameEnabled = true;
    view.look.boxEnabled = true;
    view.look.status.reset();
    view.look.progressShown = false;
    view.look.percentShown = false;
    view.look.matchesShown = false;
    view.look.button = QStringLiteral("Start Search");
}

} // namespace morvane::testkit
