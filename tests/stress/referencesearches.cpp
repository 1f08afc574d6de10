/*
 * Runs the search engine directly, without a dialog, and keeps what each run produced for tests to
 * compare with. of() answers from a map and calls run() only for a new key; run() gives the engine
 * a ReferenceHost, whose callbacks update the current label texts and copy them at each turn. The
 * result page is read back from the data folder once the engine has finished.
 */
#include "tests/stress/referencesearches.h"

#include "engine/files/failure.h"
#include "engine/run/matchtally.h"
#include "engine/run/searchhost.h"
#include "engine/run/searchrun.h"
#include "engine/text/searchtext.h"
#include "engine/text/windows1252.h"
#include "tests/support/tempcatalogue.h"

#include <filesystem>
#include <utility>

namespace morvane::testkit {
namespace {

QString fromEngine(std::string_view text)
{
    return QString::fromStdString(decodeWindows1252(text));
}

// Takes note of what the dialog's progress labels would read, and of the result page, at each turn;
// no one ever presses Cancel or closes the window.
class ReferenceHost final : public SearchHost {
public:
    explicit ReferenceHost(std::string resultPage)
        : resultPage_(std::move(resultPage))
    {
    }

    ReferenceRun taken;

    Turn takeTurn() override
    {
        // file_size throws when the page does not exist, so a turn may come only after the run has
        // created it. Texts not set yet are noted as empty.
        taken.yields.push_back(YieldMoment{.pageBytes =
                                               static_cast<std::size_t>(std::filesystem::file_size(resultPage_)),
                                           .percent = taken.percent.value_or(QString()),
                                           .matches = taken.matches.value_or(QString())});
        return Turn::GoOn;
    }
    void started() override
    {
        taken.progressShown = true;
        taken.percent = QStringLiteral("0%");
        taken.matches = fromEngine(MatchCountText(0).view());
    }
    void pageSearched(int step, int total) override
    {
        taken.percent = QStringLiteral("%1%").arg(percentOf(step, total));
    }
    void matchCounted(std::int64_t count) override { taken.matches = fromEngine(MatchCountText(count).view()); }

private:
    std::string resultPage_;
};

} // namespace

ReferenceSearches::ReferenceSearches(std::string dataFolder)
    : dataFolder_(std::move(dataFolder))
{
}

const ReferenceRun& ReferenceSearches::of(int damage, ScopeKind scope, const QString& typed)
{
    // damage is only part of the key and is not checked against the folder: the caller must have
    // applied it already, or a wrong run is remembered. References handed out stay valid, since a
    // std::map does not move its entries on insertion.
    const auto key = std::make_tuple(damage, scope, typed);
    auto found = runs_.find(key);
    if (found == runs_.end()) {
        found = runs_.emplace(key, run(scope, typed)).first;
    }
    return found->second;
}

ReferenceRun ReferenceSearches::run(ScopeKind scope, const QString& typed) const
{
    const std::string resultPage = dataFolder_ + "/" + std::string(SearchRun::kResultPage);
    // A run that fails before it opens the result page leaves the one before; start from none to tell.
    std::filesystem::remove(resultPage);
    ReferenceHost host(resultPage);
    SearchRun search(scope, dataFolder_, encodeSearchText(typed.toUtf8().toStdString()).value(), host);
    const RunOutcome outcome = search.execute();
    // An end other than Completed leaves this false, but only Failed also gives a message.
    host.taken.completed = outcome.end == RunEnd::Completed;
    if (outcome.end == RunEnd::Failed) {
        host.taken.failureMessage = fromEngine(describeFailure(*outcome.failure));
    }
    if (std::filesystem::exists(resultPage)) {
        host.taken.page = readBytes(resultPage);
    }
    // taken is a member of host, so without the move the page and the yields would be copied.
    return std::move(host.taken);
}

} // namespace morvane::testkit
