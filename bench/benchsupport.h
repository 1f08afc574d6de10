#pragma once

#include <string>
#include <vector>

namespace morvane::bench {

// Runs `command` with its output in `outputFile` and its errors dropped; returns the wall time in
// seconds. Exit status 1 passes, as grep's for nothing found; anything worse throws.
double runCommand(const std::vector<std::string>& command, const std::string& outputFile);

// The processor and the number of its cores, for the head of a report.
std::string machineDescription();

} // namespace morvane::bench
