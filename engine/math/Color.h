/*
 * A plain RGBA value type whose operators treat alpha like the other channels and do not clamp, so
 * sums and scaled colours can leave [0, 1]. Lerp limits its parameter, not the channels.
 */
#pragma once
#include <cstdint>
#include <string>

#include "engine/math/Mathf.h"

namespace engine {

/// RGBA colour with float channels in [0, 1].
struct Color {
    float r = 0.0f;
    float g = 0.0f;
    float b = 0.0f;
    float a = 1.0f;

    constexpr Color() = default;
    constexpr Color(float r_, float g_, float b_, float a_ = 1.0f) : r(r_), g(g_), b(b_), a(a_) {}

    static constexpr Color White() { return {1, 1, 1, 1}; }
    static constexpr Color Black() { return {0, 0, 0, 1}; }
    static constexpr Color Clear() { return {0, 0, 0, 0}; }
    static constexpr Color Red() { return {1, 0, 0, 1}; }
    static constexpr Color Green() { return {0, 1, 0, 1}; }
    static constexpr Color Blue() { return {0, 0, 1, 1}; }
    // A slightly warm yellow, 235/255 green and 4/255 blue, so it does not equal (1, 1, 0).
    static constexpr Color Yellow() { return {1, 0.92156863f, 0.015686275f, 1}; }

    static Color Lerp(Color a, Color b, float t)
    {
        t = Mathf::Clamp01(t);
        return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
    }
    /// Parses "#RRGGBB" or "#RRGGBBAA" (the '#' is optional); false on anything else.
    static bool TryParseHtml(const std::string& text, Color& out);
    /// Six upper-case hexadecimal digits of the RGB channels, no '#'.
    std::string ToHexRGB() const;

    constexpr Color operator*(Color o) const { return {r * o.r, g * o.g, b * o.b, a * o.a}; }
    // Alpha is scaled too: opaque white times 0.5 is half-transparent grey.
    constexpr Color operator*(float s) const { return {r * s, g * s, b * s, a * s}; }
    constexpr Color operator+(Color o) const { return {r + o.r, g + o.g, b + o.b, a + o.a}; }
    // Compares channels exactly, unlike the tolerant equality of Vector2 and Vector3.
    constexpr bool operator==(const Color&) const = default;
};

} // namespace engine
