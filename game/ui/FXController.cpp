/*
 * Registers the component for reflection, without fields or methods.
 */
#include "game/ui/FXController.h"

#include "engine/reflect/Reflect.h"

REFLECT_TYPE(FXController, engine::Component) {}
