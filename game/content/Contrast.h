#pragma once
#include <string>

#include "engine/math/Color.h"

/// How far apart two colours read, by relative luminance (the sRGB weighting screens and eyes
/// share): a ratio from 1 (the same lightness) to 21 (black on white).
namespace Contrast {

/// The relative luminance of an sRGB colour, 0 (black) to 1 (white).
float Luminance(engine::Color color);
/// (lighter + 0.05) / (darker + 0.05).
float Ratio(engine::Color a, engine::Color b);
/// "#4A4F5C".
std::string Hex(engine::Color color);

/// The convoy against the asphalt it drives on: a car must stand out at a glance.
constexpr float MinConvoyOnRoad = 2.0f;
/// The asphalt against the ground beside it: the road must read as a road.
constexpr float MinRoadOnGround = 2.0f;

} // namespace Contrast
