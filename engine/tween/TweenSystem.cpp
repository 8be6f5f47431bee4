#include "engine/tween/TweenSystem.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/log/Log.h"
#include "engine/time/Time.h"

namespace engine {
namespace {

[[maybe_unused]] const bool registered = SystemRegistry::Register<TweenSystem>();

/// Seconds a tween moves on by in this pass of its loop.
float StepFor(const TweenState& tween, TweenUpdate loop)
{
    if (loop != TweenUpdate::Fixed) return tween.unscaled ? Time::UnscaledDeltaTime() : Time::DeltaTime();
    // A fixed step covers the same game time at any time scale: fewer real seconds when faster.
    const float step = Time::FixedDeltaTime();
    if (!tween.unscaled) return step;
    const float scale = Time::TimeScale();
    return scale > 0.0f ? step / scale : 0.0f;
}

} // namespace

TweenSystem* TweenSystem::Current()
{
    if (!Engine::HasCurrent()) {
        Log::Error("Tween: no engine is running");
        return nullptr;
    }
    return Engine::Current().System<TweenSystem>();
}

void TweenSystem::Add(std::shared_ptr<TweenState> tween) { tweens.push_back(std::move(tween)); }

void TweenSystem::Stop(TweenState& tween, bool complete)
{
    if (tween.Killed()) return;
    const bool alive = tween.TargetAlive();
    if (complete && alive) tween.CompleteNow();
    tween.Finish(!alive);
}

template <typename Match> int TweenSystem::StopWhere(Match match, bool complete)
{
    // A snapshot: completing runs callbacks, which may start or kill other tweens.
    std::vector<std::shared_ptr<TweenState>> matched;
    for (const auto& tween : tweens)
        if (!tween->Killed() && !tween->Nested() && match(*tween)) matched.push_back(tween);
    for (const auto& tween : matched) Stop(*tween, complete);
    if (advancing == 0) Compact();
    return static_cast<int>(matched.size());
}

int TweenSystem::Kill(const TweenId& id, bool complete)
{
    if (id.IsNone()) return 0;
    return StopWhere([&](const TweenState& t) { return t.id == id; }, complete);
}

int TweenSystem::KillTarget(const void* targetKey, bool complete)
{
    if (!targetKey) return 0;
    return StopWhere([&](const TweenState& t) { return t.TargetKey() == targetKey; }, complete);
}

int TweenSystem::KillAll(bool complete)
{
    return StopWhere([](const TweenState&) { return true; }, complete);
}

int TweenSystem::Complete(const TweenId& id) { return Kill(id, true); }

int TweenSystem::PlayingCount(const TweenId& id) const
{
    return static_cast<int>(std::count_if(tweens.begin(), tweens.end(), [&](const auto& t) {
        return !t->Killed() && !t->Nested() && !t->paused && t->id == id;
    }));
}

bool TweenSystem::IsTweening(const Object* targetOrId) const
{
    const TweenId asId(targetOrId);
    return std::any_of(tweens.begin(), tweens.end(), [&](const auto& t) {
        return !t->Killed() && !t->Nested() && !t->paused && (t->TargetKey() == targetOrId || t->id == asId);
    });
}

int TweenSystem::ActiveCount() const
{
    return static_cast<int>(
        std::count_if(tweens.begin(), tweens.end(), [](const auto& t) { return !t->Killed() && !t->Nested(); }));
}

void TweenSystem::Advance(TweenUpdate loop)
{
    ++advancing;
    // Tweens started by callbacks in this pass wait for the next one.
    const std::size_t count = tweens.size();
    for (std::size_t i = 0; i < count; ++i) {
        const std::shared_ptr<TweenState> tween = tweens[i];
        if (tween->Killed() || tween->Nested() || tween->update != loop) continue;
        if (!tween->TargetAlive()) {
            tween->Finish(true);
            continue;
        }
        if (tween->paused) continue;
        // Callbacks are guarded one by one; what fails here is a getter, setter or ease, and it
        // would fail again every frame, so the tween leaves play.
        const bool ran = tween->Guarded("Update", [&] { tween->Advance(StepFor(*tween, loop)); });
        if (!ran || tween->Completed()) tween->Finish(false);
    }
    --advancing;
    if (advancing == 0) Compact();
}

void TweenSystem::Compact()
{
    std::erase_if(tweens, [](const auto& t) { return t->Killed() || t->Nested(); });
}

void TweenSystem::FixedUpdate() { Advance(TweenUpdate::Fixed); }
void TweenSystem::Update() { Advance(TweenUpdate::Normal); }
void TweenSystem::LateUpdate() { Advance(TweenUpdate::Late); }

} // namespace engine
