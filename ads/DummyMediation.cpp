/*
 * Puts off the start callback by StartSeconds with the help of Executor.
 */
#include "ads/DummyMediation.h"

#include "shell/exec/Executor.h"

void DummyMediation::Initialize(std::function<void()> callback)
{
    if (Executor* executor = Executor::Instance()) executor->Delay(StartSeconds, std::move(callback), false);
}
