/*
 * Passes store requests to the host app by app id; the in-game variant is the same call as
 * OpenStore, and a throwing host is only logged.
 */
#include "bridge/native/StoreUtils.h"

#include "bridge/native/HostCall.h"

using native_detail::CallHost;

void StoreUtils::OpenStore(const std::string& appId)
{
    CallHost("StoreUtils.openStore", [&](IHostApp& host) { host.StoreUtilsOpenStore(appId); });
}

void StoreUtils::OpenInGameStore(const std::string& appId) { OpenStore(appId); }

void StoreUtils::OpenAppOrInGameStore(const std::string&, const std::string& appId)
{
    CallHost("StoreUtils.openAppOrInGameStore", [&](IHostApp& host) { host.StoreUtilsOpenAppOrInGameStore(appId); });
}
