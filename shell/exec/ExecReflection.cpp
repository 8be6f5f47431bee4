// The schedulers sit on the boot scene's start-up object, so assets must be able to name them.
#include "engine/reflect/Reflect.h"
#include "shell/exec/Executor.h"
#include "shell/exec/MainThreadExecutor.h"

REFLECT_TYPE(MainThreadExecutor, engine::Component) {}

REFLECT_TYPE(Executor, engine::Component) {}
