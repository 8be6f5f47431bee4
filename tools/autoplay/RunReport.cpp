/*
 * Formats finished runs as aligned text lines, as a one-line summary of the batch and as CSV.
 * Header and Line share their column widths, and WriteCsv's heading matches its rows by position,
 * so a new column has to go into both halves of a pair at the same place.
 */
#include "tools/autoplay/RunReport.h"

#include <cstdio>
#include <map>

namespace {

// Text beyond 255 characters is cut off, as snprintf keeps the last byte for the terminator.
// Strings must be passed as c_str().
std::string Printf(const char* format, auto... values)
{
    char buffer[256];
    std::snprintf(buffer, sizeof buffer, format, values...);
    return buffer;
}

} // namespace

std::string RunReport::Header()
{
    return Printf("%-8s %6s %5s %-7s %5s %4s %-10s %6s %5s %5s %5s %6s %8s %7s %8s %8s", "bot", "seed", "level",
                  "theme", "stops", "cars", "result", "score", "coins", "near", "chain", "guided", "seconds", "roll-in",
                  "max wait", "mid wait");
}

std::string RunReport::Line(const RunResult& run)
{
    return Printf("%-8s %6llu %5d %-7s %5d %4d %-10s %6d %5d %5d %5d %6d %8.2f %7.2f %8.2f %8.2f", run.bot.c_str(),
                  static_cast<unsigned long long>(run.seed), run.level, run.theme.c_str(), run.stops, run.cars,
                  run.result.c_str(), run.score, run.coins, run.nearMisses, run.bestChain, run.guidedRuns, run.seconds,
                  run.rollIn, run.LongestWait(), run.MedianWait());
}

std::string RunReport::Summary(const std::vector<RunResult>& runs, double wallSeconds)
{
    struct Tally {
        int won = 0;
        int lost = 0;
        int other = 0;
        double score = 0.0;
    };
    // The map sorts the bots by name, so the order of the runs does not affect the order of the
    // summary.
    std::map<std::string, Tally> byBot;
    double simulated = 0.0;
    for (const RunResult& run : runs) {
        Tally& t = byBot[run.bot];
        if (run.result == "won")
            ++t.won;
        else if (run.result == "lost")
            ++t.lost;
        else
            ++t.other;
        t.score += run.score;
        simulated += run.seconds;
    }
    std::string text = "summary:";
    for (const auto& [bot, t] : byBot) {
        const int count = t.won + t.lost + t.other;
        text += Printf(" %s won %d lost %d", bot.c_str(), t.won, t.lost);
        if (t.other > 0) text += Printf(" other %d", t.other);
        // Runs that were neither won nor lost count in the mean too: scores 10, 20 and 6 give
        // 12.0.
        text += Printf(" mean score %.1f;", count > 0 ? t.score / count : 0.0);
    }
    // 300 simulated seconds in 2 wall seconds print as 150x; a wall time of zero prints 0x instead
    // of dividing.
    text += Printf(" %.1f simulated s in %.2f wall s (%.0fx real time)", simulated, wallSeconds,
                   wallSeconds > 0.0 ? simulated / wallSeconds : 0.0);
    return text;
}

void RunReport::WriteCsv(std::ostream& out, const std::vector<RunResult>& runs)
{
    out << "bot,seed,level,theme,stops,cars,result,score,coins,near_misses,best_chain,guided_runs,seconds,roll_in,"
           "longest_wait,median_wait\n";
    // Times go through Printf for three fixed decimals, whatever precision the stream is set to.
    for (const RunResult& run : runs)
        out << run.bot << ',' << run.seed << ',' << run.level << ',' << run.theme << ',' << run.stops << ',' << run.cars
            << ',' << run.result << ',' << run.score << ',' << run.coins << ',' << run.nearMisses << ','
            << run.bestChain << ',' << run.guidedRuns << ',' << Printf("%.3f", run.seconds) << ','
            << Printf("%.3f", run.rollIn) << ',' << Printf("%.3f", run.LongestWait()) << ','
            << Printf("%.3f", run.MedianWait()) << '\n';
}
