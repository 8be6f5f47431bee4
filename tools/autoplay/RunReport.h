#pragma once
#include <ostream>
#include <string>
#include <vector>

#include "tools/autoplay/RunResult.h"

/// The run lines, the summary and the CSV report of a batch of runs.
class RunReport {
public:
    static std::string Header();
    /// One aligned line per run, under Header.
    static std::string Line(const RunResult& run);
    /// Won and lost per bot, mean score, and simulated seconds per wall second.
    static std::string Summary(const std::vector<RunResult>& runs, double wallSeconds);
    static void WriteCsv(std::ostream& out, const std::vector<RunResult>& runs);
};
