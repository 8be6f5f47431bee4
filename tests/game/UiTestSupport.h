#pragma once
#include <string>

#include "engine/core/GameObject.h"

namespace uitest {

/// A component on an object that stays inactive: reachable (scene singletons register when made)
/// but never woken, so a game controller does not start a level of its own.
template <typename T> T* Dormant(const std::string& name)
{
    engine::GameObject* go = engine::GameObject::Create(name);
    go->SetActive(false);
    return go->AddComponent<T>();
}

} // namespace uitest
