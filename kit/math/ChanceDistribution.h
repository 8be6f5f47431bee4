#pragma once
#include "kit/math/EnumChanceDistribution.h"

/// The same weighted choice for any key type, outside the kit's namespace.
template <typename T> using ChanceDistribution = Corvid::EnumChanceDistribution<T>;
