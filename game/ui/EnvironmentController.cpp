/*
 * Registers the component without reflected fields; its run hooks do nothing.
 */
#include "game/ui/EnvironmentController.h"

#include "engine/reflect/Reflect.h"

REFLECT_TYPE(EnvironmentController, engine::Component) {}
