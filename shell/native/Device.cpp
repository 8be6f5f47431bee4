/*
 * Keeps the host app's tablet answer for later calls.
 */
#include "shell/native/Device.h"

#include "engine/log/Log.h"
#include "engine/text/Format.h"
#include "shell/native/HostCall.h"

using native_detail::CallHost;

bool Device::IsTablet()
{
    // Tests for a missing answer, not for false: a stored false, even the fallback of a failing
    // host, is not asked again.
    if (!isTablet) {
        isTablet = CallHost("Utils.isTablet", false, [](IHostApp& host) { return host.UtilsIsTablet(); });
        engine::Log::Info(engine::Format("Device Detected: IsTablet ? {0}", *isTablet));
    }
    return *isTablet;
}
