/*
 * Switches its own object off on Reset, which OnEnable calls too, so enabling it undoes itself.
 */
#include "framework/ui/iPhoneX.h"

#include "engine/core/GameObject.h"
#include "engine/reflect/Reflect.h"

namespace Tandem {

void iPhoneX::Reset() { GetGameObject()->SetActive(false); }

REFLECT_TYPE(iPhoneX, engine::Component)
{
    type.Field("top", &iPhoneX::top).Field("bottom", &iPhoneX::bottom).Method("Reset", &iPhoneX::Reset);
}

} // namespace Tandem
