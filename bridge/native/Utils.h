#pragma once
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

/// The host app's general services: toasts, the alert dialog and its answer, version and advertising
/// id, the social SDK's user data, other apps and pages, build flags. Each call goes to the host
/// app's Utils class (store pages to its StoreUtils class). Main thread only.
class Utils {
public:
    using AlertCallback = std::function<void(int button)>;
    /// Texts by key, written out in this order.
    using Properties = std::vector<std::pair<std::string, std::string>>;

    /// The dialog waiting for the host app's answer, or none.
    static inline AlertCallback alertCallback;

    static void ShowToast(const std::string& message);
    /// Shows the host's alert dialog; `callback` gets the number of the button pressed (0 ok,
    /// 1 cancel, 2 more). Only one dialog waits at a time: a second one takes the callback over.
    static void ShowSystemAlert(const std::string& title, const std::string& message,
                                const std::optional<std::string>& okButton,
                                const std::optional<std::string>& cancelButton,
                                const std::optional<std::string>& moreButton, AlertCallback callback);
    /// The host's answer ("dialog:" + button): runs the waiting callback once.
    static void OnNativeDialogClicked(int button);
    /// The rate question as an alert dialog: rateButton (0) opens the app's store page.
    static void ShowRatePopup(const std::string& title, const std::string& message, const std::string& rateButton,
                              const std::string& cancelButton);
    static void OnRateDialogClicked(int button);

    static int GetAppVersionCode();
    static std::string GetAppVersionName();
    /// The advertising id; empty when the host has none.
    static std::string Idfa();
    static std::string VendorIdentifier();

    static void SetFacebookUserId(const std::string& id);
    static void SetFacebookUserProperty(const std::string& name, const std::string& value);
    /// Passed to the host as JSON (ToJsonString).
    static void SetFacebookUserProperties(const Properties& properties);
    static void SetConsentStatus(int status);
    static std::string GetParameterDeeplink();

    static bool IsAppInstalled(const std::string& identifier);
    static void OpenApp(const std::string& identifier);
    static void OpenFacebook(const std::string& pageId);
    static void OpenFacebookPage(const std::string& pageId);
    static void OpenTwitter(const std::string& username);
    static void OpenDeveloperStore(const std::string& id);
    static void FinishActivity();
    /// A build flag of the host app ("DEBUG_TOOL"); 0 when not set.
    static int GetFlag(const std::string& key);

    // The host app schedules no remote notifications and shows no badge.
    static void RegisterNotifications() {}
    static void ClearAppBadge() {}

    /// {"key" : "value", ...} with keys and values escaped as JSON strings; {} when empty.
    static std::string ToJsonString(const Properties& data);
};
