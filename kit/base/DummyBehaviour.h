#pragma once
#include <string>

#include "engine/core/Component.h"

/// A bare component that only hosts routines for code without a component of its own.
class DummyBehaviour : public engine::Component {
public:
    const char* TypeName() const override { return "DummyBehaviour"; }
    std::string label;
};
