#pragma once
#include <cstdint>
#include <optional>
#include <string>

#include "bridge/host/DesktopHost.h"

/// The host app in the browser: the desktop host's answers, with the page as the device. Vibration
/// goes to navigator.vibrate, links open in a new tab (UrlOpener), toasts and alert dialogs are page
/// overlays whose buttons answer as the host message "dialog:" + n, and the device facts come from
/// the screen (a tablet by its shorter side) and the page's safe-area insets.
class WebHost : public DesktopHost {
public:
    WebHost();

    void UtilsShowToast(const std::string& message) override;
    void UtilsShowAlertDialog(const std::string& title, const std::string& message,
                              const std::optional<std::string>& okButton,
                              const std::optional<std::string>& cancelButton,
                              const std::optional<std::string>& moreButton) override;
    /// A screen whose shorter side is at least 600 CSS pixels is a tablet's.
    bool UtilsIsTablet() override;
    std::string UtilsScreenType() override { return UtilsIsTablet() ? "tablet" : "phone"; }
    void VibratorVibrate(std::int64_t milliseconds) override;
    void VibratorVibrate(std::int64_t milliseconds, int amplitude) override;
};
