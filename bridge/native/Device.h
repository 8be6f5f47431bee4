#pragma once
#include <optional>

/// Device facts from the host app.
class Device {
public:
    /// The host's answer to "is this a tablet", once asked.
    static inline std::optional<bool> isTablet;

    /// Asks the host app on first use only.
    static bool IsTablet();
    /// The screen has a cut-out (a notch) that the layout keeps clear: set by the host that can
    /// tell (the web host, from the page's safe-area insets).
    static inline bool hasCutout = false;
    static bool iPhoneX() { return hasCutout; }
};
