#pragma once
#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/routine/Routine.h"

namespace Corvid {

/// A full-screen overlay that covers a change of screen: it comes in, waits (for a time and for
/// what `yield` hands back), and goes out. One per game, kept across scene loads; concrete
/// overlays supply the in and out animations.
class TransitionOverlay : public engine::Component {
public:
    /// Something to wait for between the two halves (a routine loading a level, for example).
    using Yield = std::function<engine::Routine()>;

    static TransitionOverlay* Current();
    bool Transitioning() const { return transitioning; }

    /// Refused with a log line while a transition runs.
    void Transition(Yield yield, float inTime, float outTime, float preWait, float postWait, bool realtime);

    void Awake() override;
    void OnDestroy() override;

protected:
    virtual void Setup() {}
    virtual void OnStartTransition() {}
    virtual engine::Routine TransitionIn(float time, bool realtime) = 0;
    virtual engine::Routine TransitionOut(float time, bool realtime) = 0;
    virtual void OnEndTransition() {}

private:
    engine::Routine Run(Yield yield, float inTime, float outTime, float preWait, float postWait, bool realtime);

    static inline engine::Ref<TransitionOverlay> current;
    bool transitioning = false;
};

} // namespace Corvid
