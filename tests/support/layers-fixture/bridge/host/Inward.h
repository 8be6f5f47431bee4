#pragma once
#include "bridge/base/Global.h"
#include "bridge/config/GlobalConfig.h"
