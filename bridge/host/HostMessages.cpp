/*
 * Passes each message straight to a single replaceable receiver, within the sender's call. Dialog
 * answers take the same path, as a text built from the button number.
 */
#include "bridge/host/HostMessages.h"

#include <exception>

#include "engine/log/Log.h"

namespace {

HostMessages::Receiver& CurrentReceiver()
{
    // Built on first use, so a receiver can be set even during static initialisation.
    static HostMessages::Receiver receiver;
    return receiver;
}

} // namespace

void HostMessages::SetReceiver(Receiver receiver) { CurrentReceiver() = std::move(receiver); }

void HostMessages::Send(const std::string& objectName, const std::string& method, const std::string& argument)
{
    // A copy, so that a receiver that replaces itself while handling a message stays alive until it returns.
    Receiver receiver = CurrentReceiver();
    if (!receiver) {
        engine::Log::Warning("HostMessages: no receiver for " + objectName + "." + method + "(" + argument + ")");
        return;
    }
    // A handler's standard exception ends here as an error line, and the sender carries on.
    try {
        receiver(objectName, method, argument);
    } catch (const std::exception& e) {
        engine::Log::Error("HostMessages: " + objectName + "." + method + "(" + argument + ") failed: " + e.what());
    }
}

void HostMessages::SendDialogAnswer(int button)
{
    Send(StartupObjectName, NativeMessageHandler, "dialog:" + std::to_string(button));
}
