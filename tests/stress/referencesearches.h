#pragma once

#include "engine/scopes/scope.h"

#include <QString>

#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

namespace morvane::testkit {

// What the dialog shows, and the result page holds, when a search gives the window its turn.
struct YieldMoment {
    std::size_t pageBytes; // result.html, as written so far
    QString percent;
    QString matches;
};

// One search run to its end with nobody pressing anything: what the dialog's search must match.
struct ReferenceRun {
    bool completed = false;
    std::optional<std::string> page; // result.html as the run left it; none if it never opened it
    std::vector<YieldMoment> yields; // one for each yield, in order
    QString failureMessage;          // when it did not complete
    bool progressShown = false;      // the progress display was shown when it ended
    std::optional<QString> percent;  // the last texts the run set, if it set any
    std::optional<QString> matches;
};

// Reference runs of the engine in a data folder of their own, one per damage, scope and text.
class ReferenceSearches final {
public:
    explicit ReferenceSearches(std::string dataFolder);

    // The run of `scope` for `typed` in the folder as it is now, which is damaged by `damage`.
    const ReferenceRun& of(int damage, ScopeKind scope, const QString& typed);

private:
    ReferenceRun run(ScopeKind scope, const QString& typed) const;

    std::string dataFolder_;
    std::map<std::tuple<int, ScopeKind, QString>, ReferenceRun> runs_;
};

} // namespace morvane::testkit
