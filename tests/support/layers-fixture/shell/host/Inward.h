#pragma once
#include "shell/base/Global.h"
#include "shell/config/GlobalConfig.h"
