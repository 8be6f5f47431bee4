#pragma once
#include <string>

/// The host app's share sheet for a text and an image file.
class Twitter {
public:
    enum class ServiceType { Twitter = 0, Weibo = 1 };

    /// The host's share sheet picks the service and its own position, so only the message and the
    /// image are passed.
    static void Tweet(ServiceType serviceType, const std::string& message, const std::string& imagePath, float x,
                      float y);
};
