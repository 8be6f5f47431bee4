#pragma once

namespace engine {

class GameObject;

/// A subsystem hooked into the frame (tweens, physics, input, rendering). The engine calls the hooks
/// in the frame order: BeginFrame (events and input); per fixed step FixedUpdate (after the
/// components' FixedUpdate) and PhysicsStep (simulation and contact callbacks); Update (after the
/// routines); LateUpdate (after the components' LateUpdate); Render; EndOfFrame.
class EngineSystem {
public:
    virtual ~EngineSystem() = default;
    virtual void BeginFrame() {}
    virtual void FixedUpdate() {}
    virtual void PhysicsStep() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void Render() {}
    virtual void EndOfFrame() {}
    /// A game object is about to be freed (its components' OnDestroy has run).
    virtual void OnGameObjectFreed(GameObject*) {}
};

} // namespace engine
