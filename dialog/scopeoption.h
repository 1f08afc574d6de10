#pragma once

#include "engine/scopes/scope.h"

#include <QLatin1String>

namespace morvane {

// The Search dialog's option button for one scope: the dialog's own columns of the scope table.
struct ScopeOption {
    ScopeKind scope;
    QLatin1String name;    // the button's object name
    QLatin1String caption; // Alt and its first letter choose the option
    int widthTwips;        // the button's designed width
};

// The option button of `scope`. Every row of the scope table has one; the dialog offers them in the
// table's order.
const ScopeOption& scopeOption(ScopeKind scope);

} // namespace morvane
