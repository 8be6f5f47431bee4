/*
 * Hands the message and image path to the host's chooser; a throwing host is only logged.
 */
#include "bridge/native/Twitter.h"

#include "bridge/native/HostCall.h"

using native_detail::CallHost;

void Twitter::Tweet(ServiceType, const std::string& message, const std::string& imagePath, float, float)
{
    CallHost("Twitter.chooser", [&](IHostApp& host) { host.TwitterChooser(message, imagePath); });
}
