#pragma once
#include <cstdint>
#include <string>

/// Local notifications through the host app's Notification class.
class Notifications {
public:
    enum class Repeat { None = 0, Minute = 1, Hour = 2, Day = 3, Week = 4, Year = 5 };

    static constexpr const char* Title = "Pebble Quest";
    static constexpr const char* IconName = "notification";
    static constexpr const char* LargeIconName = "notification_large";

    /// Shows `message` after `seconds` (the host takes 32 bits; larger values are clamped, not
    /// wrapped into the past). The host app does not repeat notifications, so `repeat` is not passed.
    static void Schedule(int code, std::int64_t seconds, const std::string& message, Repeat repeat);
    static void Clear(int code);
    /// The host app needs no registration.
    static void Register(bool) {}
};
