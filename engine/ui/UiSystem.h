#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/EngineSystem.h"
#include "engine/math/Vector.h"
#include "engine/ui/EventSystem.h"

namespace engine {

class Canvas;
class DrawList2D;

/// Runs the UI of one engine: keeps the enabled canvases, lays them out top-down, routes this
/// frame's fingers to them in the update (after the input of the frame is in), and in the late
/// update (after the components' late updates have moved things) lays them out again and, when
/// there are graphics to draw with, adds their geometry to the frame's 2D draw list, back to front. It also answers the
/// input layer's question "is this point over the UI".
///
/// One per engine (UiSystem::Current), like the other engine systems.
class UiSystem final : public EngineSystem {
public:
    static constexpr int Order = SystemOrder::Ui;

    UiSystem();
    ~UiSystem() override;
    UiSystem(const UiSystem&) = delete;
    UiSystem& operator=(const UiSystem&) = delete;

    /// The current engine's system; none (with an error) without an engine.
    static UiSystem* Current();
    /// The current engine's system, or none without an engine (quietly: for teardown paths).
    static UiSystem* Existing();

    void AddCanvas(Canvas* canvas);
    void RemoveCanvas(Canvas* canvas);
    /// Enabled root canvases in drawing order (bottom first).
    std::vector<Canvas*> SortedCanvases() const;

    /// Fits the canvases to the screen and brings every active element's rectangle up to date;
    /// walks the elements only when something it reads changed since the last layout.
    void Layout();
    /// Adds the UI's geometry to the list: batches of one texture and clip rectangle, back to front.
    void BuildDrawList(DrawList2D& list);
    /// Graphics that take rays under the point, top-most first (lays out first).
    std::vector<RaycastResult> RaycastAll(Vector2 screenPosition);

    EventSystem& Events() { return events; }

    void Update() override;
    void LateUpdate() override;

private:
    std::vector<Canvas*> canvases;
    EventSystem events;
    // What the last layout laid out, and the layout revision it left.
    bool laidOut = false;
    std::vector<Canvas*> laidOutCanvases;
    std::uint64_t laidOutRevision = 0;
};

} // namespace engine
