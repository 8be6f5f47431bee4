/*
 * Creates the one event bus on the first call, thread-safely.
 */
#include "framework/events/EventDispatcher.h"

EventDispatcher& EventDispatcher::Instance()
{
    static EventDispatcher instance;
    return instance;
}
