#pragma once

#include "tests/stress/dialogmodel.h"
#include "tests/stress/programdriver.h"
#include "tests/stress/referencesearches.h"
#include "tests/stress/stresscatalogue.h"
#include "tests/support/readercache.h"
#include "tests/support/tempsettings.h"

#include <QPointer>
#include <QString>

#include <map>
#include <memory>
#include <random>
#include <string>

namespace morvane {
class SearchDialog;
}

namespace morvane::testkit {

class DuringYields;

// The whole program over a copy of the bundled catalogue, worked by a reader drawn from a seed:
// typing, choosing scopes, starting searches and, inside their yields, pressing Cancel or Esc,
// closing the dialog, opening it again and searching anew; the catalogue's lists and pages
// damaged now and then. After every step the program must still run its events and show what
// the dialog's state table and the reference runs say. At the end one search is read in the
// browser window, and Exit is pressed during a search: every window goes, the settings are saved
// and the program ends once.
class DialogStress final {
public:
    // `verbose` prints every step as it is taken.
    DialogStress(unsigned seed, int steps, bool verbose);

    void run();

private:
    enum class YieldAction {
        None,
        Cancel,
        Escape,
        Close,
        CloseAndReopen,
        CancelAndRestart,
        ReopenShownDialog,
        PokeDisabledControls,
        Exit,
    };

    void takeStep();
    void openSearch();
    void typeText(const QString& text);
    void chooseOption(int option);
    void pressButton(int depth);
    // What the reader does at one yield of the run, if anything.
    std::unique_ptr<DuringYields> actDuringTheRun(int run, int depth);
    void escape();
    void closeDialog();
    void damageCatalogue();
    YieldAction chooseYieldAction(int depth);
    void actAtYield(YieldAction action, int depth);
    void cancelAndSearchAgain(int depth);
    void closeAndReopen(int depth);
    void pokeDisabledControls();
    void exitProgram();

    void searchToTheEndAndReadTheFrame();
    void exitDuringASearch();
    void expectEverythingUnloaded();

    void checkAfterStep();
    void checkDialogInsideYield();
    void checkShownDialog();
    void checkClosedDialogsBeforeTheyGo();
    void checkClosedDialogsGone();
    void checkResultPage();
    void checkResultsShown();
    void checkEventsRun();

    QString drawText();
    QString drawSearchableText();
    int draw(int below);
    bool chance(int percent);
    void note(const std::string& what);

    unsigned seed_;
    int steps_;
    bool verbose_;
    std::mt19937 random_;
    TempSettings settings_;
    // The searches' kept pages go into a cache of the run's own, gone with it.
    const ReaderCache cache_;
    StressCatalogue catalogue_;
    ReferenceSearches references_;
    ProgramDriver driver_;
    DialogModel model_;
    // Closed dialogs by their number in the model, until they are gone.
    std::map<int, QPointer<SearchDialog>> closed_;
    std::size_t navigationsSeen_ = 0;
    // At which nesting of searches the final Exit is pressed; -1 before the final step.
    int exitDepth_ = -1;
    std::string stepNotes_;
};

} // namespace morvane::testkit
