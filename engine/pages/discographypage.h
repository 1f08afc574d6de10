#pragma once

#include "engine/pages/scriptpage.h"

namespace morvane {

// The discography result page: records with their band, sortable by band name, title, label or
// year. The values of a match, in order: section link, band name, title, label, year.
extern const ScriptPageLayout kDiscographyPageLayout;

} // namespace morvane
