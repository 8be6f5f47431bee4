/*
 * Puts the desktop host in place, forwards its text messages to engine objects, and lets headless
 * runs wait briefly for the social SDK.
 */
#include "startup/Startup.h"

#include <chrono>
#include <memory>
#include <string>
#include <thread>

#include "bridge/host/DesktopHost.h"
#include "bridge/host/HostApp.h"
#include "bridge/host/HostMessages.h"
#include "engine/reflect/Messages.h"
#include "services/analytics/sdk/SocialSdk.h"

void Startup::InstallDesktopHost(bool debugTools) { InstallHost(std::make_unique<DesktopHost>(), debugTools); }

void Startup::InstallHost(std::unique_ptr<DesktopHost> host, bool debugTools)
{
    // Must come before the move, which leaves this pointer empty.
    host->SetDebugTools(debugTools);
    HostApp::Install(std::move(host));
    HostMessages::SetReceiver([](const std::string& object, const std::string& method, const std::string& argument) {
        engine::SendMessageTo(object, method, engine::Value(argument));
    });
}

void Startup::PrepareHeadless() { SocialSdk::SetStartDelay(0.0); }

bool Startup::AwaitHeadlessServices()
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    // The steady clock keeps the limit right when the system time is changed.
    while (!SocialSdk::IsInitialized() && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    // Asked afresh, so an answer arriving right at the deadline still counts.
    return SocialSdk::IsInitialized();
}
