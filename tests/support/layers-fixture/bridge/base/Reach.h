#pragma once
// The bridge reaching up into the game.
#include "game/session/GameController.h"
