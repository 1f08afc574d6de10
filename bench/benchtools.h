#pragma once

// What the benchmarks share: starting the programs of the build folder with a stopwatch, medians,
// the machine they ran on, and their place in the results file.

#include "engine/scopes/scope.h"

#include <string>
#include <vector>

namespace morvane::bench {

// Runs `command` with its output in `outputFile` and its errors dropped; answers the wall time in
// seconds. A command that cannot start or exits with more than 1 (grep's "nothing matched") is a
// broken benchmark and throws.
double runTimed(const std::vector<std::string>& command, const std::string& outputFile);

double median(std::vector<double> values);

// The processor's model name and the number of cores the benchmark could use.
std::string machineDescription();

// The system's load averages over 1, 5 and 15 minutes, as it writes them.
std::string loadAverage();

// Today's date as YYYY-MM-DD.
std::string todaysDate();

std::string readFile(const std::string& path);

// The pages the file list of `scope` names in `dataFolder`, as paths, in list order.
std::vector<std::string> listedPages(const std::string& dataFolder, const ScopeInfo& scope);

// A new folder under the system's temporary folder, named after `prefix`.
std::string makeWorkFolder(const std::string& prefix);

// Writes `section` (which starts with its own "## " heading line) into the results file at `path`:
// in place of the section with the same heading, or at the end when there is none. The rest of
// the file is kept as it was.
void writeSection(const std::string& path, const std::string& section);

} // namespace morvane::bench
