/*
 * Forwards scheduling and cancelling to the host app through CallHost, so a host that throws is
 * logged and play goes on.
 */
#include "bridge/native/Notifications.h"

#include <algorithm>
#include <limits>

#include "bridge/native/HostCall.h"

using native_detail::CallHost;

void Notifications::Schedule(int code, std::int64_t seconds, const std::string& message, Repeat)
{
    // 3000000000 seconds becomes 2147483647 here; a bare cast would make it negative.
    auto narrowed = static_cast<int>(
        std::clamp<std::int64_t>(seconds, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
    CallHost("Notification.schedule", [&](IHostApp& host) {
        host.NotificationSchedule(code, narrowed, Title, message, IconName, LargeIconName);
    });
}

void Notifications::Clear(int code)
{
    CallHost("Notification.cancel", [&](IHostApp& host) { host.NotificationCancel(code); });
}
