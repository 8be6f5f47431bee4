#pragma once
#include <deque>

#include "engine/math/Color.h"
#include "engine/math/Vector.h"
#include "engine/render/Mesh.h"
#include "engine/render/Renderer.h"

namespace engine {

/// A ribbon left behind a moving object: points dropped along its path live `Time` seconds; the
/// ribbon turns to face the camera, narrowing from the start width (at the object) to the end
/// width, and fading from the start to the end colour. Blended, unlit.
class TrailRenderer final : public Renderer {
public:
    TrailRenderer() { SetCastShadows(false); }
    const char* TypeName() const override { return "TrailRenderer"; }

    float Time() const { return time; }
    void SetTime(float seconds) { time = std::max(0.01f, seconds); }
    float StartWidth() const { return startWidth; }
    void SetStartWidth(float value) { startWidth = std::max(0.0f, value); }
    float EndWidth() const { return endWidth; }
    void SetEndWidth(float value) { endWidth = std::max(0.0f, value); }
    /// Both widths at once.
    void SetWidth(float value)
    {
        SetStartWidth(value);
        SetEndWidth(value);
    }
    Color StartColor() const { return startColor; }
    void SetStartColor(Color value) { startColor = value; }
    Color EndColor() const { return endColor; }
    void SetEndColor(Color value) { endColor = value; }
    /// While false no new points are dropped; the trail shrinks away.
    bool Emitting() const { return emitting; }
    void SetEmitting(bool value) { emitting = value; }
    /// The object moves this far before a new point is dropped.
    float MinVertexDistance() const { return minVertexDistance; }
    void SetMinVertexDistance(float value) { minVertexDistance = std::max(0.001f, value); }
    int PointCount() const { return static_cast<int>(points.size()); }
    /// Removes every point now (after a teleport).
    void Clear() { points.clear(); }

    void LateUpdate() override;
    Bounds WorldBounds() const override;
    void CollectDraws(const Camera& camera, DrawQueue& out) override;

private:
    struct Point {
        Vector3 position;
        double born;
    };

    float time = 0.5f;
    float startWidth = 0.3f;
    float endWidth = 0.0f;
    Color startColor = Color::White();
    Color endColor{1, 1, 1, 0};
    bool emitting = true;
    float minVertexDistance = 0.1f;
    std::deque<Point> points; // oldest first
    MeshPtr mesh = std::make_shared<Mesh>();
};

} // namespace engine
