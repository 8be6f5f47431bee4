#pragma once
#include "engine/resources/AnyRef.h"

/// A look the reskin hands out: a material, a sprite (sprite-drawn decor), or nothing.
using ReskinObject = engine::AnyRef;
