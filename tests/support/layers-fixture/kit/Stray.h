#pragma once
// A folder the bridge has been split out of: no layer owns it any more.
#include "shell/base/StoreConfig.h"
