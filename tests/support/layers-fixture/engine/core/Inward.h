#pragma once
#include "engine/math/Vector.h"
#include "engine/ui/Canvas.h"
