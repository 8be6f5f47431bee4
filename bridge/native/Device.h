#pragma once
#include <optional>

/// Device facts from the host app.
class Device {
public:
    /// The host's answer to "is this a tablet", once asked.
    static inline std::optional<bool> isTablet;

    /// Asks the host app on first use only.
    static bool IsTablet();
    static bool iPhoneX() { return false; }
};
