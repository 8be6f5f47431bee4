/*
 * Keeps the installed hit test in one process-wide pointer; setting null uninstalls it.
 */
#include "engine/input/Finger.h"

namespace engine {
namespace {
UiHitTest hitTest = nullptr;
} // namespace

void SetUiHitTest(UiHitTest test) { hitTest = test; }
bool IsOverUi(Vector2 screenPosition) { return hitTest && hitTest(screenPosition); }

} // namespace engine
