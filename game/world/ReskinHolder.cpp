/*
 * Registers ReskinHolder with reflection without fields, so its maps are not exposed.
 */
#include "game/world/ReskinHolder.h"

#include "engine/reflect/Reflect.h"

REFLECT_TYPE(ReskinHolder, engine::Component) {}
