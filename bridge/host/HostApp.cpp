/*
 * Both methods share one static owner; installing a host destroys the previous one, so references
 * from Current() must not be kept.
 */
#include "bridge/host/HostApp.h"

#include "bridge/host/DesktopHost.h"

namespace {

std::unique_ptr<IHostApp>& Installed()
{
    static std::unique_ptr<IHostApp> host;
    return host;
}

} // namespace

IHostApp& HostApp::Current()
{
    auto& host = Installed();
    if (!host) host = std::make_unique<DesktopHost>();
    return *host;
}

void HostApp::Install(std::unique_ptr<IHostApp> host) { Installed() = std::move(host); }
