#pragma once
#include <memory>
#include <vector>

#include "engine/core/EngineSystem.h"
#include "engine/math/RandomStream.h"
#include "engine/tween/TweenState.h"

namespace engine {

/// Owns every running tween of one engine and advances each in its loop: the normal update (after
/// the routines), the late update or the fixed step, on game time or on unscaled time.
///
/// Each engine has its own (TweenSystem::Current, which the Tweens functions call), so a fresh
/// engine is all a test needs: a new engine starts with no tweens, and those of an engine that has
/// ended never run again.
class TweenSystem final : public EngineSystem {
public:
    static constexpr int Order = SystemOrder::Tween;

    TweenSystem() = default;
    TweenSystem(const TweenSystem&) = delete;
    TweenSystem& operator=(const TweenSystem&) = delete;

    /// The current engine's system; none (with an error) without an engine.
    static TweenSystem* Current();

    void Add(std::shared_ptr<TweenState> tween);

    // Top-level tweens only; a tween inside a sequence follows its sequence. Each answers how many
    // tweens it stopped or counted.
    int Kill(const TweenId& id, bool complete);
    int KillTarget(const void* targetKey, bool complete);
    int KillAll(bool complete);
    int Complete(const TweenId& id);
    /// Tweens with that id in play and not paused (waiting out a delay counts).
    int PlayingCount(const TweenId& id) const;
    /// A tween in play and not paused whose target is that object or whose id is the object alone.
    bool IsTweening(const Object* targetOrId) const;
    /// Every tween in play, paused ones included.
    int ActiveCount() const;

    /// Where shakes draw their offsets: a stream of their own, started afresh with each engine, so
    /// presentation never shifts the game's seeded sequence.
    RandomStream& Effects() { return effects; }

    /// Stops one top-level tween, first jumping to its end when asked (unless its target is gone).
    static void Stop(TweenState& tween, bool complete);

    void FixedUpdate() override;
    void Update() override;
    void LateUpdate() override;

private:
    template <typename Match> int StopWhere(Match match, bool complete);
    void Advance(TweenUpdate loop);
    void Compact();

    std::vector<std::shared_ptr<TweenState>> tweens;
    RandomStream effects;
    int advancing = 0;
};

} // namespace engine
