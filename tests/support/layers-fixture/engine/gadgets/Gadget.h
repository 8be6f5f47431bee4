#pragma once
// An engine folder that has no tier yet.
#include "engine/core/Object.h"
