#pragma once
#include "engine/math/Vector.h"

namespace engine {

/// An axis-aligned rectangle: its lower-left corner and its size (y up).
struct UiRect {
    Vector2 min;
    Vector2 size;

    constexpr UiRect() = default;
    constexpr UiRect(Vector2 min_, Vector2 size_) : min(min_), size(size_) {}
    static constexpr UiRect FromMinMax(Vector2 lo, Vector2 hi) { return {lo, hi - lo}; }

    constexpr float XMin() const { return min.x; }
    constexpr float YMin() const { return min.y; }
    constexpr float XMax() const { return min.x + size.x; }
    constexpr float YMax() const { return min.y + size.y; }
    constexpr float Width() const { return size.x; }
    constexpr float Height() const { return size.y; }
    constexpr Vector2 Max() const { return min + size; }
    constexpr Vector2 Center() const { return min + size * 0.5f; }
    constexpr bool Contains(Vector2 p) const { return p.x >= min.x && p.y >= min.y && p.x <= XMax() && p.y <= YMax(); }
    /// The overlap of two rectangles (empty, with zero size, when they do not meet).
    static UiRect Intersect(const UiRect& a, const UiRect& b)
    {
        Vector2 lo{std::fmax(a.min.x, b.min.x), std::fmax(a.min.y, b.min.y)};
        Vector2 hi{std::fmin(a.XMax(), b.XMax()), std::fmin(a.YMax(), b.YMax())};
        return {lo, {std::fmax(0.0f, hi.x - lo.x), std::fmax(0.0f, hi.y - lo.y)}};
    }
    constexpr bool operator==(const UiRect&) const = default;
};

} // namespace engine
