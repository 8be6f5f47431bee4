/*
 * Hands a chosen look to the components of one object that implement IReskinTarget.
 */
#include "game/world/ReskinBase.h"

#include "engine/core/GameObject.h"
#include "engine/reflect/Reflect.h"
#include "game/world/IReskinTarget.h"
#include "kit/base/GUIDAttribute.h"

REFLECT_TYPE(ReskinBase, engine::Component)
{
    type.Field("guid", &ReskinBase::guid).Method("NewGUID", &ReskinBase::NewGUID);
}

// Components that are no longer alive are skipped. The pointers are borrowed from the object, so
// use them at once rather than storing them.
std::vector<IReskinTarget*> ReskinBase::GetTargets() const
{
    std::vector<IReskinTarget*> targets;
    for (const auto& component : GetGameObject()->Components())
        if (auto* target = dynamic_cast<IReskinTarget*>(component.get()); target && component->IsAlive())
            targets.push_back(target);
    return targets;
}

void ReskinBase::Reskin(const ReskinObject& obj) const
{
    for (IReskinTarget* target : GetTargets()) target->OnReskin(obj);
}

void ReskinBase::NewGUID() { guid = GUIDAttribute::Generate(); }
