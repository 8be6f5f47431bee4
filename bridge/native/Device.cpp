/*
 * Keeps the host's tablet answer in an optional, so even a false answer is remembered and neither
 * asked nor logged again.
 */
#include "bridge/native/Device.h"

#include "bridge/native/HostCall.h"
#include "engine/log/Log.h"
#include "engine/text/Format.h"

using native_detail::CallHost;

bool Device::IsTablet()
{
    if (!isTablet) {
        isTablet = CallHost("Utils.isTablet", false, [](IHostApp& host) { return host.UtilsIsTablet(); });
        engine::Log::Info(engine::Format("Device Detected: IsTablet ? {0}", *isTablet));
    }
    return *isTablet;
}
