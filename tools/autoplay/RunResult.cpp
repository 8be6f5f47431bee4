/*
 * Sums up a run's waits at the stop lines.
 */
#include "tools/autoplay/RunResult.h"

#include <algorithm>

double RunResult::LongestWait() const { return waits.empty() ? 0.0 : *std::max_element(waits.begin(), waits.end()); }

double RunResult::MedianWait() const
{
    if (waits.empty()) return 0.0;
    // Sorts a copy, since waits keeps the cars' order; 1, 2, 4, 9 gives 3.0.
    std::vector<double> sorted = waits;
    std::sort(sorted.begin(), sorted.end());
    const std::size_t middle = sorted.size() / 2;
    return sorted.size() % 2 == 1 ? sorted[middle] : (sorted[middle - 1] + sorted[middle]) / 2.0;
}
