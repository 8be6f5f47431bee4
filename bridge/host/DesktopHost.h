#pragma once
#include <memory>
#include <optional>
#include <string>

#include "bridge/host/ControllerRumble.h"
#include "bridge/host/IDialogPresenter.h"
#include "bridge/host/IHostApp.h"
#include "bridge/host/LogDialogPresenter.h"
#include "bridge/host/UrlOpener.h"

/// The host app on the desktop: answers every call itself. Toasts and alert dialogs go to a
/// presenter (the game's UI; until then one that logs and, headless, answers dialogs by itself);
/// store pages open in the default browser (logged only in headless runs); vibration is logged
/// and rumbles a game controller when there is one; directories are under the data directory.
class DesktopHost : public IHostApp {
public:
    DesktopHost();

    /// Where toasts and dialogs are drawn; none goes back to the logging presenter.
    void SetPresenter(std::shared_ptr<IDialogPresenter> presenter);
    IDialogPresenter& Presenter() { return *presenter; }
    /// The button that the logging presenter presses in headless runs (see LogDialogPresenter).
    void SetHeadlessDialogButton(std::optional<int> button) { logPresenter->SetHeadlessButton(button); }
    /// `--debug-tools`: the flag "DEBUG_TOOL".
    void SetDebugTools(bool enabled) { debugTools = enabled; }
    /// The desktop has no advertising id; empty unless one is set.
    void SetAdvertisingId(std::string id) { advertisingId = std::move(id); }

    static constexpr const char* DebugToolFlag = "DEBUG_TOOL";

    void UtilsShowToast(const std::string& message) override;
    void UtilsShowAlertDialog(const std::string& title, const std::string& message,
                              const std::optional<std::string>& okButton,
                              const std::optional<std::string>& cancelButton,
                              const std::optional<std::string>& moreButton) override;
    /// From the build's version: major * 10000 + minor * 100 + patch.
    int UtilsGetAppVersionCode() override;
    std::string UtilsGetAppVersionName() override;
    std::string UtilsGetAdvertisingId() override { return advertisingId; }
    void UtilsSetFacebookUserId(const std::string& id) override;
    void UtilsSetFacebookUserProperty(const std::string& name, const std::string& value) override;
    void UtilsSetFacebookUserProperties(const std::string& properties) override;
    void UtilsSetConsentStatus(int status) override;
    std::string UtilsGetParameterDeeplink() override { return {}; }
    bool UtilsIsAppInstalled(const std::string&) override { return false; }
    void UtilsOpenApp(const std::string& identifier) override;
    void UtilsOpenFacebook(const std::string& pageId) override;
    void UtilsOpenTwitter(const std::string& username) override;
    /// Asks the running engine to quit.
    void UtilsFinishActivity() override;
    int UtilsGetFlag(const std::string& key) override;
    /// A window wider than 3:4 (width / height > 3 / 4) counts as a tablet.
    bool UtilsIsTablet() override;
    std::string UtilsScreenType() override { return UtilsIsTablet() ? "tablet" : "phone"; }
    void UtilsShowRatePopup(const std::string& title, const std::string& message, const std::string& rateButton,
                            const std::string& cancelButton) override;

    void StoreUtilsOpenStore(const std::string& appId) override;
    void StoreUtilsOpenAppOrInGameStore(const std::string& appId) override;
    void StoreUtilsOpenDeveloperStore(const std::string& id) override;

    void VibratorVibrate(std::int64_t milliseconds) override;
    /// `amplitude` 1 to 255 as on a phone; anything else is the default strength.
    void VibratorVibrate(std::int64_t milliseconds, int amplitude) override;

    void NotificationSchedule(int code, int seconds, const std::string& title, const std::string& message,
                              const std::string& iconName, const std::string& largeIconName) override;
    void NotificationCancel(int code) override;

    /// <data directory>/documents and <data directory>/temp, made when asked for.
    /// The data directory itself: the player's data files have always lived there.
    std::string FileUtilsGetDocumentDirectory() override { return DataSubdirectory(""); }
    std::string FileUtilsGetTemporaryDirectory() override { return DataSubdirectory("temp"); }

    void TwitterChooser(const std::string& message, const std::string& imagePath) override;

private:
    void OpenPage(const std::string& url);
    void Vibrate(std::int64_t milliseconds, std::uint16_t strength);
    std::string DataSubdirectory(const std::string& name);

    std::shared_ptr<LogDialogPresenter> logPresenter;
    std::shared_ptr<IDialogPresenter> presenter;
    bool debugTools = false;
    std::string advertisingId;
    UrlOpener browser;
    ControllerRumble rumble;
};
