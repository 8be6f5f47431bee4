// The tween enums in the reflection registry, for animations declared in assets.
#include "engine/reflect/Reflect.h"
#include "engine/tween/Ease.h"
#include "engine/tween/TweenState.h"

namespace engine {

// Each name repeats its enumerator's spelling as a plain string and nothing ties the two together,
// so an easing added to or renamed in Ease needs its pair edited here by hand.
REFLECT_ENUM(Ease)
{
    type.Value("Linear", Ease::Linear)
        .Value("InSine", Ease::InSine)
        .Value("OutSine", Ease::OutSine)
        .Value("InOutSine", Ease::InOutSine)
        .Value("InQuad", Ease::InQuad)
        .Value("OutQuad", Ease::OutQuad)
        .Value("InOutQuad", Ease::InOutQuad)
        .Value("InCubic", Ease::InCubic)
        .Value("OutCubic", Ease::OutCubic)
        .Value("InOutCubic", Ease::InOutCubic)
        .Value("InQuart", Ease::InQuart)
        .Value("OutQuart", Ease::OutQuart)
        .Value("InOutQuart", Ease::InOutQuart)
        .Value("InQuint", Ease::InQuint)
        .Value("OutQuint", Ease::OutQuint)
        .Value("InOutQuint", Ease::InOutQuint)
        .Value("InExpo", Ease::InExpo)
        .Value("OutExpo", Ease::OutExpo)
        .Value("InOutExpo", Ease::InOutExpo)
        .Value("InCirc", Ease::InCirc)
        .Value("OutCirc", Ease::OutCirc)
        .Value("InOutCirc", Ease::InOutCirc)
        .Value("InElastic", Ease::InElastic)
        .Value("OutElastic", Ease::OutElastic)
        .Value("InOutElastic", Ease::InOutElastic)
        .Value("InBack", Ease::InBack)
        .Value("OutBack", Ease::OutBack)
        .Value("InOutBack", Ease::InOutBack)
        .Value("InBounce", Ease::InBounce)
        .Value("OutBounce", Ease::OutBounce)
        .Value("InOutBounce", Ease::InOutBounce);
}

// Names only the kind of loop; how many loops play is the separate integer TweenState::loops.
REFLECT_ENUM(LoopType) { type.Value("Restart", LoopType::Restart).Value("Yoyo", LoopType::Yoyo); }
// TweenSystem skips a top-level tween whose update differs from the pass it is running, so the
// name chosen here decides what moves the tween: Normal goes with Update, Late with LateUpdate,
// Fixed with FixedUpdate.
REFLECT_ENUM(TweenUpdate)
{
    type.Value("Normal", TweenUpdate::Normal).Value("Late", TweenUpdate::Late).Value("Fixed", TweenUpdate::Fixed);
}

} // namespace engine
