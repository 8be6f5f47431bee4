/*
 * Keeps one rate for the whole process, stored exactly as given, without a range check.
 */
#include "bridge/base/HapticConfig.h"

namespace {
double tapticRate = HapticConfig::DefaultTapticRate;
}

double HapticConfig::TapticRate() { return tapticRate; }
void HapticConfig::SetTapticRate(double seconds) { tapticRate = seconds; }
