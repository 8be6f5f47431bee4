#include "shell/Startup.h"

#include <chrono>
#include <memory>
#include <string>
#include <thread>

#include "analytics/sdk/SocialSdk.h"
#include "engine/reflect/Messages.h"
#include "shell/host/DesktopHost.h"
#include "shell/host/HostApp.h"
#include "shell/host/HostMessages.h"

void Startup::InstallDesktopHost(bool debugTools)
{
    auto host = std::make_unique<DesktopHost>();
    // Set before Install, which takes over ownership and leaves `host` empty.
    host->SetDebugTools(debugTools);
    HostApp::Install(std::move(host));
    HostMessages::SetReceiver([](const std::string& object, const std::string& method, const std::string& argument) {
        engine::SendMessageTo(object, method, engine::Value(argument));
    });
}

void Startup::PrepareHeadless() { SocialSdk::SetStartDelay(0.0); }

bool Startup::AwaitHeadlessServices()
{
    // The steady clock keeps the limit at two seconds even if the wall clock is changed.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    while (!SocialSdk::IsInitialized() && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    // Asked again, so an answer that arrives right at the deadline still counts.
    return SocialSdk::IsInitialized();
}
