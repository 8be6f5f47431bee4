#pragma once
#include "engine/core/Object.h"
#include "game/session/GameController.h"
