#pragma once
#include "game/world/ReskinObject.h"

/// A component that dresses its object in a look chosen by the reskin (a material or a sprite).
class IReskinTarget {
public:
    virtual ~IReskinTarget() = default;
    /// Applies the look; anything the component cannot wear is ignored.
    virtual void OnReskin(const ReskinObject& obj) = 0;
};
