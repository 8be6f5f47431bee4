#pragma once
#include <functional>
#include <string>

/// Text messages from the host app into the game. The host names an object (the start-up object),
/// one of its handlers and a text argument: ("Bootstrap", "OnNativeMessage", "dialog:1"). The start-up
/// code connects the receiver that dispatches them; until it does, messages are logged and dropped.
/// Messages are delivered on the thread that sends them; hosts send from the main thread.
class HostMessages {
public:
    using Receiver =
        std::function<void(const std::string& objectName, const std::string& method, const std::string& argument)>;

    /// The name under which the host app addresses the start-up object.
    static constexpr const char* StartupObjectName = "Bootstrap";
    /// The start-up object's handler for dialog answers.
    static constexpr const char* NativeMessageHandler = "OnNativeMessage";

    /// Replaces the receiver; none disconnects it.
    static void SetReceiver(Receiver receiver);
    static void Send(const std::string& objectName, const std::string& method, const std::string& argument);
    /// What the host app sends when the player presses a dialog button: "dialog:" + the button's
    /// number, to the start-up object's OnNativeMessage.
    static void SendDialogAnswer(int button);
};
