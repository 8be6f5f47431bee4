/*
 * Clamps the group's alpha to the range 0 to 1.
 */
#include "engine/ui/CanvasGroup.h"

#include "engine/math/Mathf.h"

namespace engine {

void CanvasGroup::SetAlpha(float value) { alpha = Mathf::Clamp01(value); }

} // namespace engine
