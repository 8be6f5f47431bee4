#include "engine/render/DrawList2D.h"

#include <algorithm>
#include <bit>
#include <iterator>

namespace engine {

namespace {

/// Whether the two triangles from `first` are the two halves of a rectangle that holds the whole
/// screen, in one flat, opaque colour of their own (no texture: white), so nothing drawn before
/// them shows.
bool CoversScreen(const DrawBatch2D& batch, std::size_t first, int width, int height)
{
    if (batch.texture || batch.clip) return false;
    Vector2 low = batch.vertices[first].position, high = low;
    for (std::size_t i = first; i < first + 6; ++i) {
        const Vertex2D& v = batch.vertices[i];
        if (v.color.a < 1.0f) return false;
        low = {std::min(low.x, v.position.x), std::min(low.y, v.position.y)};
        high = {std::max(high.x, v.position.x), std::max(high.y, v.position.y)};
    }
    if (low.x > 0.0f || low.y > 0.0f || high.x < static_cast<float>(width) || high.y < static_cast<float>(height))
        return false;
    // Corners numbered round the rectangle (0 bottom left, 1 bottom right, 2 top right, 3 top
    // left); each triangle must take three of them, and the two must leave out opposite ones.
    unsigned missing[2] = {};
    for (int t = 0; t < 2; ++t) {
        unsigned corners = 0;
        for (std::size_t i = first + 3 * static_cast<std::size_t>(t); i < first + 3 * static_cast<std::size_t>(t) + 3;
             ++i) {
            const Vector2 p = batch.vertices[i].position;
            const bool left = p.x == low.x, right = p.x == high.x, bottom = p.y == low.y, top = p.y == high.y;
            if (!(left || right) || !(bottom || top)) return false;
            corners |= 1u << (bottom ? (left ? 0 : 1) : (right ? 2 : 3));
        }
        if (std::popcount(corners) != 3) return false;
        missing[t] = ~corners & 15u;
    }
    return (missing[0] | missing[1]) == 0b0101u || (missing[0] | missing[1]) == 0b1010u;
}

} // namespace

DrawList2D& DrawList2D::Current()
{
    static DrawList2D list;
    return list;
}

bool DrawList2D::DropCovered(int width, int height)
{
    for (std::size_t b = batches.size(); b-- > 0;) {
        const DrawBatch2D& batch = batches[b];
        const std::size_t quads = batch.vertices.size() / 6;
        for (std::size_t q = quads; q-- > 0;) {
            if (!CoversScreen(batch, q * 6, width, height)) continue;
            auto& vertices = batches[b].vertices;
            vertices.erase(vertices.begin(), vertices.begin() + static_cast<std::ptrdiff_t>(q * 6));
            batches.erase(batches.begin(), batches.begin() + static_cast<std::ptrdiff_t>(b));
            return true;
        }
    }
    return false;
}

} // namespace engine
