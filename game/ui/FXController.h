#pragma once
#include "kit/base/SingletonMono.h"

/// The scene's effects holder, reachable as a scene singleton.
class FXController : public Corvid::SingletonMono<FXController> {
public:
    const char* TypeName() const override { return "FXController"; }
};
