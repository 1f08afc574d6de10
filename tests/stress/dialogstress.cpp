/*
 * Plays random actions on the real program and on a model of its Search dialog, and compares the
 * two after each step. An action goes to the model first and to the driver second, because a
 * search runs inside the driver's call and its yields already consult the model. At a yield the
 * reader may act again and even start another search, so presses nest on the call stack and carry
 * their depth along. After the random steps come two fixed endings: one search read in the browser
 * frame, then an Exit during a search. The draws come from one seeded generator, and the notes
 * gathered during a step are printed with its failure.
 */
#include "tests/stress/dialogstress.h"

#include "dialog/searchdialog.h"
#include "shell/application.h"
#include "shell/web/keptresultpages.h"
#include "shell/window/browserwindow.h"
#include "shell/window/mainwindow.h"
#include "tests/support/duringyields.h"
#include "tests/support/golden.h"
#include "tests/support/webwait.h"

#include <QCoreApplication>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <initializer_list>
#include <memory>
#include <optional>
#include <utility>

namespace morvane::testkit {
namespace {

// Texts the reader types: names and words of the catalogue, texts with markup and with characters
// the code page lacks (some beyond one UTF-16 unit), a text found nowhere, and texts too short.
const std::array<QString, 25> kTexts{
    QStringLiteral("Balvore"),
    QStringLiteral("Gilchrist"),
    QStringLiteral("Ferry"),
    QStringLiteral("Orchard"),
    QStringLiteral("Bandits"),
    QStringLiteral("Oakhallow"),
    QStringLiteral("Moose"),
    QStringLiteral("1970"),
    QStringLiteral("Bamalm\u00E8ne"),
    QStringLiteral("Beyond the"),
    QStringLiteral("since their schooldays"),
    QStringLiteral("\"Moose\""),
    QStringLiteral("&amp;"),
    QStringLiteral("   "),
    QStringLiteral("qzxjv"),
    QStringLiteral("\u0141\u00F3d\u017A"),
    QStringLiteral("\u6771\u4EAC Tokyo"),
    QStringLiteral("Zo\u00EB \u0141"),
    QStringLiteral("\U0001F3B8\U0001F3B8\U0001F3B8"),
    QStringLiteral("ab"),
    QStringLiteral(""),
    QStringLiteral("x"),
    QStringLiteral("ab "),
    QStringLiteral("\U0001F3B8\U0001F3B8"),
    QStringLiteral("Z\u00F6"),
};

// How many searches a reader starts one inside the yield of another, at most.
constexpr int kDeepestNesting = 2;

// Drops whatever QChar counts as a space, line breaks and no-break spaces included. Both sides of
// a comparison have to pass through it, or they cannot match.
QString withoutSpaces(QString text)
{
    text.removeIf([](QChar c) { return c.isSpace(); });
    return text;
}

// The quotes keep an empty or all-blank text visible in the notes.
std::string printable(const QString& text)
{
    return '"' + text.toStdString() + '"';
}

// Makes one draw below the sum of the weights and walks the list, taking off each weight passed.
// With weights 20, 12 and 36, a draw of 30 fails against 20, becomes 10, and picks the second
// choice because 10 is below 12. A weight of 0 is never picked. The weights must not be negative
// and their sum must be at least 1.
template <class Choice>
Choice drawWeighted(std::mt19937& random, std::initializer_list<std::pair<Choice, int>> choices)
{
    int total = 0;
    for (const auto& choice : choices) {
        total += choice.second;
    }
    int left = std::uniform_int_distribution<int>(0, total - 1)(random);
    for (const auto& choice : choices) {
        if (left < choice.second) {
            return choice.first;
        }
        left -= choice.second;
    }
    // Not reached with such weights, since the draw starts below their sum.
    return choices.begin()->first;
}

const char* nameOf(CloseKind kind)
{
    switch (kind) {
    case CloseKind::Close:
        return "close";
    case CloseKind::Reject:
        return "reject";
    case CloseKind::Hide:
        return "hide";
    }
    return "?";
}

} // namespace

// Members are built in the order the header declares them, not in the order of this list. random_
// has to stay declared before catalogue_, catalogue_ before references_ and driver_, and
// references_ before model_, as each is used to build the later one. settings_ and cache_ are
// likewise in place before the driver.
DialogStress::DialogStress(unsigned seed, int steps, bool verbose)
    : seed_(seed),
      steps_(steps),
      verbose_(verbose),
      random_(seed),
      catalogue_(random_),
      references_(catalogue_.referenceFolder()),
      driver_(catalogue_.programFolder()),
      model_(references_)
{
}

void DialogStress::run()
{
    ASSERT_TRUE(driver_.start());
    // The splash would stay past the short runs; let it go at some moment of the run instead.
    driver_.tickSplashTimerEvery(draw(400));
    for (int step = 1; step <= steps_; ++step) {
        stepNotes_.clear();
        takeStep();
        checkAfterStep();
        if (verbose_) {
            std::fprintf(stderr, "seed %u, step %d:%s\n", seed_, step, stepNotes_.c_str());
        }
        // A failed ASSERT in a helper only returns from that helper, so the failure is looked up
        // here. The run stops at the first bad step, because once program and model differ the
        // later comparisons say nothing new.
        if (testing::Test::HasFailure()) {
            ADD_FAILURE() << "seed " << seed_ << ", step " << step << ":" << stepNotes_;
            return;
        }
    }
    stepNotes_.clear();
    searchToTheEndAndReadTheFrame();
    if (testing::Test::HasFailure()) {
        ADD_FAILURE() << "seed " << seed_ << ", the search read in the frame:" << stepNotes_;
        return;
    }
    stepNotes_.clear();
    exitDuringASearch();
    if (testing::Test::HasFailure()) {
        ADD_FAILURE() << "seed " << seed_ << ", Exit during a search:" << stepNotes_;
    }
}

// With a searchable text the weights add up to 88 and a press has 36 of them, about 41 percent.
// With a text too short they add up to 80: typing gets half and a press one in ten, so the refusal
// is still tried.
void DialogStress::takeStep()
{
    enum class Step { Open, Type, Choose, Press, Escape, Close, Damage };
    if (!model_.dialogOpen()) {
        chance(75) ? openSearch() : damageCatalogue();
        return;
    }
    // A box too short to search in is mostly typed over before the next press.
    const bool searchable = !DialogModel::tooShort(model_.view().boxText);
    switch (drawWeighted(random_, {std::pair{Step::Type, searchable ? 20 : 40},
                                   {Step::Choose, 12},
                                   {Step::Press, searchable ? 36 : 8},
                                   {Step::Escape, 4},
                                   {Step::Close, 6},
                                   {Step::Open, 4},
                                   {Step::Damage, 6}})) {
    case Step::Open:
        openSearch();
        break;
    case Step::Type:
        typeText(drawText());
        break;
    case Step::Choose:
        chooseOption(draw(scopeOptionCount()));
        break;
    case Step::Press:
        pressButton(0);
        break;
    case Step::Escape:
        escape();
        break;
    case Step::Close:
        closeDialog();
        break;
    case Step::Damage:
        damageCatalogue();
        break;
    }
}

// Also called while a dialog is already open, both as a step and at a yield; the model then
// decides what the click should change.
void DialogStress::openSearch()
{
    note("Search button");
    model_.openSearch();
    driver_.clickToolBarSearch();
}

void DialogStress::typeText(const QString& text)
{
    note("type " + printable(text));
    model_.type(text);
    driver_.typeKeys(text);
}

void DialogStress::chooseOption(int option)
{
    note("option " + scopeOptionName(option));
    model_.chooseOption(option);
    driver_.clickOption(option);
}

// One press, which may contain a whole search and the presses nested in it. The model answers
// first, as its run number is needed to plan what happens at the yields.
void DialogStress::pressButton(int depth)
{
    const bool byEnter = chance(20);
    note(byEnter ? "Enter" : "click the button");
    if (model_.view().look.searchRunning) {
        note("(completes the reset)");
    } else if (DialogModel::tooShort(model_.view().boxText)) {
        note("(too short)");
    }
    const std::optional<int> run = model_.press(catalogue_.damage());
    // Has to live until the driver's call below returns, since the yields come during that call.
    // It is null when the press starts no search or the reader means to leave the search alone.
    const std::unique_ptr<DuringYields> reader = run ? actDuringTheRun(*run, depth) : nullptr;
    if (byEnter) {
        driver_.pressEnterInBox();
    } else {
        driver_.clickButton();
    }
    // Nested presses return before the outer one, so the model hears of the innermost run's end
    // first. This is also reported when the program was ended at a yield.
    if (run) {
        model_.runReturned(*run);
    }
}

// Plans one action for the run from its reference run, which tells beforehand how many yields to
// expect. Null means that the reader does nothing.
std::unique_ptr<DuringYields> DialogStress::actDuringTheRun(int run, int depth)
{
    const ReferenceRun& reference = model_.referenceOf(run);
    const auto yields = static_cast<int>(reference.yields.size());
    note(reference.completed ? "(searches to the end,"
                             : "(searches until \"" + reference.failureMessage.toStdString() + "\",");
    note(std::to_string(yields) + " yields)");
    const YieldAction action = chooseYieldAction(depth);
    if (action == YieldAction::None) {
        return nullptr;
    }
    // exitDepth_ is -1 during the random steps, so this is false there at any depth. For a run of
    // 3 yields the action falls due at 1 to 3 on the way to Exit, and otherwise at 1 to 5, where 4
    // and 5 never come.
    const bool leadsToExit = exitDepth_ >= depth;
    EXPECT_TRUE(!leadsToExit || yields > 0) << "the final search gives the window its turn";
    // Now and then the action is due after the last yield, and so never comes; not on the way to Exit.
    const int due = 1 + draw(leadsToExit ? yields : yields + 2);
    note("(at yield " + std::to_string(due) + ":");
    // The callback runs after this method has returned, so it captures the plan by value. At the
    // due yield the model is moved there first, then compared with the dialog, and only then does
    // the reader act; the other yields pass untouched.
    return std::make_unique<DuringYields>([this, action, due, depth, run](int yieldNumber) {
        if (yieldNumber == due) {
            model_.yieldReached(run, yieldNumber);
            checkDialogInsideYield();
            actAtYield(action, depth);
            note(")");
        }
    });
}

// With exitDepth_ at 2, the searches at depths 0 and 1 get an action that leads further in, and
// the one at depth 2 gets Exit. During the random steps the weighted draw below decides.
DialogStress::YieldAction DialogStress::chooseYieldAction(int depth)
{
    if (exitDepth_ == depth) {
        return YieldAction::Exit;
    }
    if (exitDepth_ > depth) {
        return chance(50) ? YieldAction::CancelAndRestart : YieldAction::CloseAndReopen;
    }
    // At the deepest level this is 0, which takes CancelAndRestart out of the draw. The weights
    // add up to 100 above that level and to 85 at it. CloseAndReopen stays in, as closeAndReopen
    // itself refuses to search any deeper.
    const int nests = depth < kDeepestNesting ? 1 : 0;
    return drawWeighted(random_, {std::pair{YieldAction::None, 30},
                                  {YieldAction::Cancel, 15},
                                  {YieldAction::Escape, 8},
                                  {YieldAction::Close, 10},
                                  {YieldAction::CloseAndReopen, 9},
                                  {YieldAction::CancelAndRestart, 15 * nests},
                                  {YieldAction::ReopenShownDialog, 6},
                                  {YieldAction::PokeDisabledControls, 7}});
}

void DialogStress::actAtYield(YieldAction action, int depth)
{
    switch (action) {
    case YieldAction::None:
        break;
    case YieldAction::Cancel:
        note("click Cancel");
        // This press cancels and starts no run, so the answer is not used.
        model_.press(catalogue_.damage());
        driver_.clickButton();
        break;
    case YieldAction::Escape:
        escape();
        break;
    case YieldAction::Close:
        closeDialog();
        break;
    case YieldAction::CloseAndReopen:
        closeAndReopen(depth);
        break;
    case YieldAction::CancelAndRestart:
        cancelAndSearchAgain(depth);
        break;
    case YieldAction::ReopenShownDialog:
        openSearch();
        break;
    case YieldAction::PokeDisabledControls:
        pokeDisabledControls();
        break;
    case YieldAction::Exit:
        exitProgram();
        break;
    }
}

// Leaves the outer search waiting in its yield while the same dialog is set up and pressed again.
void DialogStress::cancelAndSearchAgain(int depth)
{
    note("click Cancel");
    model_.press(catalogue_.damage());
    driver_.clickButton();
    // On the way to Exit the next press must start a search, or the yield where Exit is due would
    // never come. Otherwise a text too short is welcome, and half the time the box is left as it
    // is.
    if (exitDepth_ > depth) {
        typeText(drawSearchableText());
    } else if (chance(50)) {
        typeText(drawText());
    }
    if (chance(40)) {
        chooseOption(draw(scopeOptionCount()));
    }
    pressButton(depth + 1);
}

// On the way to Exit this either ends the program at once, shallower than exitDepth_, or goes one
// search deeper. In the random steps it searches again 60 percent of the time, and at the deepest
// level it only reopens the dialog.
void DialogStress::closeAndReopen(int depth)
{
    closeDialog();
    openSearch();
    const bool onTheWayToExit = exitDepth_ > depth;
    if (onTheWayToExit && chance(30)) {
        // Exit with the fresh dialog at rest and the closed one's search still in its yield.
        exitProgram();
        return;
    }
    if (onTheWayToExit || (depth < kDeepestNesting && chance(60))) {
        typeText(onTheWayToExit ? drawSearchableText() : drawText());
        chooseOption(draw(scopeOptionCount()));
        pressButton(depth + 1);
    }
}

void DialogStress::pokeDisabledControls()
{
    // The frame and the search box are disabled while a search runs: neither click nor keys count.
    const int option = draw(scopeOptionCount());
    const QString text = drawText();
    note("poke option " + scopeOptionName(option) + " and type " + printable(text));
    // The model gets the same input as the program and has to ignore it too; the check after the
    // step shows whether both did.
    model_.chooseOption(option);
    model_.type(text);
    driver_.clickOption(option);
    driver_.typeKeys(text);
}

void DialogStress::escape()
{
    note("Esc");
    if (model_.escapeCloses()) {
        note("(closes the dialog)");
        // The pointer is taken before the key is sent, while the driver still has this dialog as
        // its current one. Being a QPointer, it turns null when the dialog is deleted, which the
        // later checks rely on.
        closed_[model_.closeDialog()] = driver_.dialog();
    } else {
        model_.press(catalogue_.damage());
    }
    driver_.pressEscape();
}

void DialogStress::closeDialog()
{
    // Takes the kinds to be the values 0 to 2. A kind added to CloseKind needs a larger draw here
    // and a case in nameOf.
    const auto kind = static_cast<CloseKind>(draw(3));
    note(std::string(nameOf(kind)) + " the dialog");
    closed_[model_.closeDialog()] = driver_.dialog();
    driver_.closeDialog(kind);
}

void DialogStress::damageCatalogue()
{
    // State 0 is the catalogue as bundled. The second draw can give 0 as well, so with five
    // states, say, it would come up 35 + 65 / 5 = 48 percent of the time.
    const int damage = chance(35) ? 0 : draw(StressCatalogue::damageCount());
    note(std::string("catalogue: ") + StressCatalogue::damageName(damage));
    catalogue_.apply(damage);
}

void DialogStress::exitProgram()
{
    // Exit takes the open dialog with it, so it joins the closed ones and gets the same checks.
    // Its number is read before the model is told of the exit.
    if (model_.dialogOpen()) {
        closed_[model_.currentDialog()] = driver_.dialog();
    }
    model_.exit();
    // The reader ends the program with Exit, or by closing the browser window.
    if (chance(75)) {
        note("click Exit");
        driver_.clickExit();
    } else {
        note("close the browser window");
        driver_.closeBrowser();
    }
}

void DialogStress::searchToTheEndAndReadTheFrame()
{
    note("the catalogue as bundled");
    catalogue_.apply(0);
    if (!model_.dialogOpen()) {
        openSearch();
    }
    // No search is on the call stack here, yet a cancelled one can leave the dialog looking as if
    // it were running. The next press would then be spent on the reset, so that press is made now.
    if (model_.view().look.searchRunning) {
        note("click to complete the reset");
        model_.press(0);
        driver_.clickButton();
    }
    const int option = draw(scopeOptionCount());
    typeText(drawSearchableText());
    chooseOption(option);
    note("click the button");
    const std::optional<int> run = model_.press(0);
    ASSERT_TRUE(run.has_value());
    ASSERT_TRUE(model_.referenceOf(*run).completed) << "the bundled catalogue is searched without a failure";
    driver_.clickButton();
    model_.runReturned(*run);
    // Waits, through checkResultsShown, until the browser has been sent this page, so the last
    // navigation read below belongs to this search.
    checkAfterStep();

    // The summary line shows the text as typed; the web view folds its spaces, and the scopes with a
    // script break the line after the opening quote. An earlier result page may still be loading:
    // wait for the frame to hold this one.
    const QString summary = withoutSpaces(
        QStringLiteral("Search Results for \"%1\" in:- %2").arg(model_.view().boxText, scopeCaptionOnThePage(option)));
    ASSERT_FALSE(driver_.resultNavigations().empty());
    const QString readFrame = QStringLiteral("(function () { try { var f = window.frames['mainFrame'];"
                                             " if (f.location.href !== '%1' || f.document.readyState !== 'complete')"
                                             " { return ''; }"
                                             " return f.document.body.innerText; } catch (e) { return ''; } })()")
                                  .arg(driver_.resultNavigations().back().url.toString());
    // Kept outside the condition so that a timeout can print the last text read. The script
    // answers with an empty text until the right page has loaded completely, and the wait then
    // asks again.
    QString shown;
    EXPECT_TRUE(waitUntil(
        [&] {
            shown = runJs(driver_.page(), readFrame).toString();
            return withoutSpaces(shown).contains(summary);
        },
        "the result page in the frame"))
        << shown.toStdString();
}

// The search before this one ran to its end with the dialog left open, so the box can be typed in
// at once. exitDepth_ must be set before the press, because the plan for the yields reads it; its
// values 0 to 2 match kDeepestNesting.
void DialogStress::exitDuringASearch()
{
    // Exit in the first search, or in one started anew inside a yield of the one before.
    exitDepth_ = draw(3);
    typeText(drawSearchableText());
    chooseOption(draw(scopeOptionCount()));
    pressButton(0);
    ASSERT_TRUE(model_.ended()) << "Exit was never pressed";
    checkAfterStep();
    expectEverythingUnloaded();
}

void DialogStress::expectEverythingUnloaded()
{
    // Objects given to deleteLater go only when this event is delivered, so it is sent now, before
    // the pointers are expected to be null.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(driver_.endings(), 1);
    EXPECT_EQ(driver_.browser(), nullptr);
    EXPECT_EQ(driver_.dialog(), nullptr);
    EXPECT_EQ(driver_.program().splashWindow(), nullptr);
    EXPECT_FALSE(driver_.program().mainWindow().isVisible());
    EXPECT_EQ(settings_.stored(QStringLiteral("MainLeft")), QStringLiteral("1000"));
    EXPECT_EQ(settings_.stored(QStringLiteral("MainTop")), QStringLiteral("1000"));
    EXPECT_EQ(settings_.stored(QStringLiteral("MainWidth")), QStringLiteral("6500"));
    EXPECT_EQ(settings_.stored(QStringLiteral("MainHeight")), QStringLiteral("6500"));
}

// The order matters. Closed dialogs are compared first, while they still exist, because the later
// waits run the event loop and let them be deleted. Only after checkEventsRun must they be gone.
void DialogStress::checkAfterStep()
{
    checkClosedDialogsBeforeTheyGo();
    checkShownDialog();
    checkResultPage();
    checkResultsShown();
    checkEventsRun();
    checkClosedDialogsGone();
    EXPECT_EQ(driver_.endings(), model_.ended() ? 1 : 0) << "the program ends once, when Exit is pressed";
}

// Looks only at the dialog and the page on disk. The check that closed dialogs are gone waits for
// the end of the step, as one of them may still have its search on the call stack.
void DialogStress::checkDialogInsideYield()
{
    const SearchDialog* searching = driver_.dialog();
    ASSERT_NE(searching, nullptr);
    EXPECT_EQ(viewOf(*searching), model_.view()) << "inside the yield";
    checkResultPage();
}

void DialogStress::checkShownDialog()
{
    const SearchDialog* shown = driver_.dialog();
    if (!model_.dialogOpen()) {
        // With no dialog open in the model, the program may have none or still hold a closed one
        // waiting to be deleted.
        EXPECT_TRUE(shown == nullptr || shown->isClosed()) << "a closed dialog is never shown again";
        return;
    }
    ASSERT_NE(shown, nullptr);
    EXPECT_TRUE(shown->isVisible());
    EXPECT_FALSE(shown->isClosed());
    EXPECT_EQ(viewOf(*shown), model_.view());
}

void DialogStress::checkClosedDialogsBeforeTheyGo()
{
    for (const auto& [number, dialog] : closed_) {
        // Null if the dialog was deleted during the step; then there is nothing left to compare.
        if (dialog) {
            EXPECT_TRUE(dialog->isClosed());
            EXPECT_FALSE(dialog->isVisible());
            EXPECT_EQ(viewOf(*dialog), model_.viewOf(number)) << "a closed dialog is left as its search left it";
        }
    }
}

void DialogStress::checkClosedDialogsGone()
{
    for (const auto& [number, dialog] : closed_) {
        EXPECT_TRUE(dialog.isNull()) << "closed dialog " << number << " is not unloaded once idle";
    }
    // The next step starts with an empty list, so it judges only the dialogs closed during it.
    closed_.clear();
}

// When the model expects no page, the file must be absent; otherwise it must match byte for byte.
void DialogStress::checkResultPage()
{
    const std::optional<std::string>& expected = model_.resultPage();
    const bool exists = catalogue_.program().files().exists("result.html");
    ASSERT_EQ(exists, expected.has_value()) << "result.html on disk";
    if (expected) {
        EXPECT_TRUE(sameBytes(catalogue_.program().files().read("result.html"), *expected));
    }
}

void DialogStress::checkResultsShown()
{
    const auto shown = static_cast<std::size_t>(model_.resultsShown());
    const std::vector<ResultNavigation>& navigations = driver_.resultNavigations();
    // Waits only when the model expects more pages than were seen before. The condition reads the
    // size again through the reference, so it notices pages that arrive meanwhile. A page too many
    // is caught by the comparison after it.
    if (shown > navigationsSeen_) {
        EXPECT_TRUE(waitUntil([&] { return navigations.size() >= shown; }, "the result page sent to the browser"));
        navigationsSeen_ = shown;
    }
    ASSERT_EQ(navigations.size(), shown) << "every completed search, and only those, shows its page";
    // Each search's page is kept, and shown as its copy, under the next number.
    std::optional<unsigned> previous;
    // The first number may be anything; from then on each is one higher. 4, 5, 6 passes, while 4,
    // 6 fails.
    for (const ResultNavigation& navigation : navigations) {
        const std::optional<unsigned> kept = keptResultNumber(navigation.url);
        ASSERT_TRUE(kept.has_value()) << navigation.url.toString().toStdString();
        if (previous) {
            EXPECT_EQ(*kept, *previous + 1);
        }
        previous = kept;
        EXPECT_FALSE(navigation.mainFrame) << "the result page opens in the frame, not over the whole catalogue";
    }
}

void DialogStress::checkEventsRun()
{
    // The timer is tied to this object, so if the wait times out, the timer goes with it and
    // cannot write to fired after the method has returned.
    QObject context;
    bool fired = false;
    QTimer::singleShot(0, &context, [&fired] { fired = true; });
    EXPECT_TRUE(QTest::qWaitFor([&fired] { return fired; }, kWebWaitMs)) << "the program no longer runs its events";
}

QString DialogStress::drawText()
{
    return kTexts.at(static_cast<std::size_t>(draw(static_cast<int>(kTexts.size()))));
}

// Draws again until the text is long enough, so kTexts must hold at least one such text.
QString DialogStress::drawSearchableText()
{
    QString text;
    do {
        text = drawText();
    } while (DialogModel::tooShort(text));
    return text;
}

// Gives 0 to below - 1, so below must be at least 1. An extra draw anywhere shifts the later ones
// and changes what a known seed does. The distribution's results also depend on the standard
// library, so a seed repeats its run only with the same one.
int DialogStress::draw(int below)
{
    return std::uniform_int_distribution<int>(0, below - 1)(random_);
}

// draw(100) gives 0 to 99, so chance(75) is true for 0 to 74; 0 is never true and 100 always is.
bool DialogStress::chance(int percent)
{
    return draw(100) < percent;
}

// Each note brings its own leading space, which is why the messages put none after their colon.
void DialogStress::note(const std::string& what)
{
    stepNotes_ += ' ' + what;
}

} // namespace morvane::testkit
