/*
 * Caches the first controller found and searches again only while the cached reference is empty
 * and an engine is current; otherwise callers get null.
 */
#include "framework/ui/PopupController.h"

#include "engine/core/Engine.h"
#include "engine/reflect/Reflect.h"

namespace Tandem {

PopupController* PopupController::Instance()
{
    static engine::Ref<PopupController> instance;
    if (!instance.Get() && engine::Engine::HasCurrent())
        instance = engine::Engine::Current().FindObjectOfType<PopupController>();
    return instance.Get();
}

REFLECT_TYPE(PopupController, AbstractPopupController) {}

} // namespace Tandem
