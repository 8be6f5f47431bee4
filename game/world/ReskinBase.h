#pragma once
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "game/world/ReskinObject.h"

class IReskinTarget;

/// Marks an object as reskinnable; `guid` names its kind, the same on the template and every copy.
class ReskinBase : public engine::Component {
public:
    const char* TypeName() const override { return "ReskinBase"; }

    std::string guid;

    /// Every component on this object that takes a look, in component order.
    std::vector<IReskinTarget*> GetTargets() const;
    void Reskin(const ReskinObject& obj) const;
    /// Gives this kind a fresh id (authoring).
    void NewGUID();
};
