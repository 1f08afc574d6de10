#pragma once

#include "engine/pages/scriptpage.h"

namespace morvane {

// The personnel result page: people with their band and instrument, sortable by band name,
// first name, last name or instrument. The values of a match, in order: section link, band name,
// first name, last name, instrument.
extern const ScriptPageLayout kPersonnelPageLayout;

} // namespace morvane
