/*
 * Reports a start by handing the callback to a timed Executor action.
 */
#include "services/ads/DummyMediation.h"

#include "bridge/exec/Executor.h"

void DummyMediation::Initialize(std::function<void()> callback)
{
    if (Executor* executor = Executor::Instance()) executor->Delay(StartSeconds, std::move(callback), false);
}
