/*
 * Calls a method by name on the components of a game object, finding it through each component's
 * reflected type. The variant that takes an object name looks the object up and hands over to the
 * one that takes a pointer. A missing target or a failed call is logged as a warning and shows in
 * the result only as a lower count.
 */
#include "engine/reflect/Messages.h"

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/log/Log.h"
#include "engine/reflect/Registry.h"

namespace engine {

int SendMessage(GameObject* target, const std::string& method, const Value& argument)
{
    if (!target || !target->IsAlive()) {
        Log::Warning("SendMessage " + method + ": the target object is gone");
        return 0;
    }
    // Receivers may add or destroy components: walk a snapshot and skip the destroyed.
    std::vector<Ref<Component>> receivers;
    // A component that a receiver adds during the loop is not in this list, so it does not get the
    // current message.
    for (const auto& component : target->Components()) receivers.emplace_back(component.get());
    int called = 0;
    for (const Ref<Component>& ref : receivers) {
        Component* component = ref.Get();
        if (!component) continue;
        Instance instance = Reflect(component);
        // A component that yields no reflected instance is passed over like one without the
        // method.
        const MethodInfo* info = instance ? instance.type->FindMethod(method) : nullptr;
        if (!info) continue;
        std::string error;
        // A failed call is logged and not counted, and the loop goes on to the remaining
        // components.
        if (info->Invoke(instance, argument, nullptr, &error))
            ++called;
        else
            Log::Warning(std::string("SendMessage ")
                             .append(method)
                             .append(" to ")
                             .append(target->Name())
                             .append(": ")
                             .append(error));
    }
    if (called == 0) Log::Warning("SendMessage " + method + " has no receiver on " + target->Name() + "!");
    return called;
}

int SendMessageTo(const std::string& objectName, const std::string& method, const Value& argument)
{
    GameObject* target = GameObject::Find(objectName);
    if (!target) {
        Log::Warning("SendMessage " + method + ": no active object named " + objectName);
        return 0;
    }
    return SendMessage(target, method, argument);
}

} // namespace engine
