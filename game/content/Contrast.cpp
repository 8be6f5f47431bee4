/*
 * Linearises each channel, weights the three into one luminance and compares two colours by it;
 * Hex only formats a colour as text.
 */
#include "game/content/Contrast.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace Contrast {
namespace {

double Linear(float channel)
{
    const double c = std::clamp(static_cast<double>(channel), 0.0, 1.0);
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

} // namespace

float Luminance(engine::Color color)
{
    return static_cast<float>(0.2126 * Linear(color.r) + 0.7152 * Linear(color.g) + 0.0722 * Linear(color.b));
}

float Ratio(engine::Color a, engine::Color b)
{
    const float la = Luminance(a), lb = Luminance(b);
    // Putting the larger on top makes argument order irrelevant, and the 0.05 keeps black from
    // dividing by zero.
    return (std::max(la, lb) + 0.05f) / (std::min(la, lb) + 0.05f);
}

std::string Hex(engine::Color color)
{
    // A channel of 0.5 becomes 127.5, rounds to 128 and prints as 80.
    auto byte = [](float v) { return static_cast<int>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
    char text[8];
    std::snprintf(text, sizeof text, "#%02X%02X%02X", byte(color.r), byte(color.g), byte(color.b));
    return text;
}

} // namespace Contrast
