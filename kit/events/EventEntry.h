#pragma once
#include <utility>

#include "kit/events/EventDispatcher.h"

namespace Corvid {

/// A registration remembered by whoever made it: the receiving object and its callback.
struct EventEntry {
    EventEntry(const void* caller, EventDispatcher::Action function) : caller(caller), function(std::move(function)) {}

    const void* caller;
    EventDispatcher::Action function;
};

} // namespace Corvid
