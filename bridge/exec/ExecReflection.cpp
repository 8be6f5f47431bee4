// The schedulers sit on the boot scene's start-up object, so assets must be able to name them.
#include "bridge/exec/Executor.h"
#include "bridge/exec/MainThreadExecutor.h"
#include "engine/reflect/Reflect.h"

REFLECT_TYPE(MainThreadExecutor, engine::Component) {}

REFLECT_TYPE(Executor, engine::Component) {}
