#include "framework/ui/Spinner.h"

#include "engine/reflect/Reflect.h"
#include "engine/time/Time.h"

// The engine's axes choice, for assets that set `space`.
namespace engine {
REFLECT_ENUM(Space) { type.Value("World", Space::World).Value("Self", Space::Self); }
} // namespace engine

namespace Corvid {

void Spinner::Update() { Target()->Rotate(axis, speed * engine::Time::DeltaTime(), space); }

REFLECT_TYPE(Spinner, engine::Component)
{
    type.Field("target", &Spinner::target)
        .Field("axis", &Spinner::axis)
        .Field("speed", &Spinner::speed)
        .Field("space", &Spinner::space)
        .Method("Refresh", &Spinner::Refresh);
}

} // namespace Corvid
