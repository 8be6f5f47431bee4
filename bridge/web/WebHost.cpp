/*
 * Carries host calls to the page's script through EM_ASM. A dialog goes out with its button texts,
 * and the press comes back through lanedash_dialog_answer, which hands the number to HostMessages.
 * Toasts, dialog titles and vibrations are also logged.
 */
#include "bridge/web/WebHost.h"

#include <emscripten.h>

#include <algorithm>

#include "bridge/host/HostMessages.h"
#include "bridge/native/Device.h"
#include "engine/log/Log.h"

// The page's own functions (app/web/page.js) draw the overlays; a pressed button calls back here.
extern "C" EMSCRIPTEN_KEEPALIVE void lanedash_dialog_answer(int button)
{
    // Only the three button slots the dialog is given count; any other number is dropped.
    if (button >= 0 && button <= 2) HostMessages::SendDialogAnswer(button);
}

WebHost::WebHost()
{
    // The notch layout follows the page's safe area (env(safe-area-inset-top) on a notched phone).
    Device::hasCutout = EM_ASM_INT({ return LaneDashPage.safeAreaTop() > 0 ? 1 : 0; }) != 0;
}

void WebHost::UtilsShowToast(const std::string& message)
{
    engine::Log::Info("Toast: " + message);
    EM_ASM({ LaneDashPage.toast(UTF8ToString($0)); }, message.c_str());
}

void WebHost::UtilsShowAlertDialog(const std::string& title, const std::string& message,
                                   const std::optional<std::string>& okButton,
                                   const std::optional<std::string>& cancelButton,
                                   const std::optional<std::string>& moreButton)
{
    engine::Log::Info("Dialog: " + title);
    // An absent button becomes a null pointer, which the script sees as 0 and turns into null. The
    // pointers borrow the strings' storage, so UTF8ToString copies them during the call.
    auto text = [](const std::optional<std::string>& button) { return button ? button->c_str() : nullptr; };
    EM_ASM(
        {
            LaneDashPage.dialog(
                UTF8ToString($0), UTF8ToString($1),
                [ $2 ? UTF8ToString($2) : null, $3 ? UTF8ToString($3) : null, $4 ? UTF8ToString($4) : null ]);
        },
        title.c_str(), message.c_str(), text(okButton), text(cancelButton), text(moreButton));
}

bool WebHost::UtilsIsTablet()
{
    // A 1280 by 720 screen has a shorter side of 720 and counts as a tablet; 844 by 390 does not.
    return EM_ASM_INT({ return Math.min(screen.width, screen.height) >= 600 ? 1 : 0; }) != 0;
}

void WebHost::VibratorVibrate(std::int64_t milliseconds) { VibratorVibrate(milliseconds, -1); }

void WebHost::VibratorVibrate(std::int64_t milliseconds, int)
{
    // Browsers take no strength; a phone's default buzz for the length asked.
    const int length = static_cast<int>(std::clamp<std::int64_t>(milliseconds, 0, 10000));
    // Gives 0 both when the browser lacks navigator.vibrate and when it refuses the request.
    const bool buzzed = EM_ASM_INT({ return navigator.vibrate && navigator.vibrate($0) ? 1 : 0; }, length) != 0;
    engine::Log::Info("Vibrate: " + std::to_string(milliseconds) + " ms" + (buzzed ? " (navigator.vibrate)" : ""));
}
