#pragma once
#include <cstdint>
#include <optional>
#include <string>

/// Every call the game makes into the host app, one method per static method of the host's Java
/// classes, named class + method ("Utils" + "showToast" = UtilsShowToast), with the same arguments
/// and results. The desktop host answers them itself; the Android host forwards them through JNI.
/// A call that fails is logged by the host, which then answers the empty result ("", false, 0).
/// Called from the main thread only.
class IHostApp {
public:
    virtual ~IHostApp() = default;

    // com.quillfern.tandem.utils.Utils
    virtual void UtilsShowToast(const std::string& message) = 0;
    /// An absent button is passed as null. The answer comes back later as the host message
    /// "dialog:" + the button's number (0 ok, 1 cancel, 2 more).
    virtual void UtilsShowAlertDialog(const std::string& title, const std::string& message,
                                      const std::optional<std::string>& okButton,
                                      const std::optional<std::string>& cancelButton,
                                      const std::optional<std::string>& moreButton) = 0;
    virtual int UtilsGetAppVersionCode() = 0;
    virtual std::string UtilsGetAppVersionName() = 0;
    virtual std::string UtilsGetAdvertisingId() = 0;
    virtual void UtilsSetFacebookUserId(const std::string& id) = 0;
    virtual void UtilsSetFacebookUserProperty(const std::string& name, const std::string& value) = 0;
    /// `properties` is a JSON object of texts.
    virtual void UtilsSetFacebookUserProperties(const std::string& properties) = 0;
    virtual void UtilsSetConsentStatus(int status) = 0;
    virtual std::string UtilsGetParameterDeeplink() = 0;
    virtual bool UtilsIsAppInstalled(const std::string& identifier) = 0;
    virtual void UtilsOpenApp(const std::string& identifier) = 0;
    virtual void UtilsOpenFacebook(const std::string& pageId) = 0;
    virtual void UtilsOpenTwitter(const std::string& username) = 0;
    virtual void UtilsFinishActivity() = 0;
    virtual int UtilsGetFlag(const std::string& key) = 0;
    virtual bool UtilsIsTablet() = 0;
    virtual std::string UtilsScreenType() = 0;
    /// The host's own rate popup; it sends no answer (the game asks through UtilsShowAlertDialog).
    virtual void UtilsShowRatePopup(const std::string& title, const std::string& message, const std::string& rateButton,
                                    const std::string& cancelButton) = 0;

    // com.quillfern.tandem.utils.StoreUtils
    virtual void StoreUtilsOpenStore(const std::string& appId) = 0;
    virtual void StoreUtilsOpenAppOrInGameStore(const std::string& appId) = 0;
    virtual void StoreUtilsOpenDeveloperStore(const std::string& id) = 0;

    // com.quillfern.tandem.utils.Vibrator
    virtual void VibratorVibrate(std::int64_t milliseconds) = 0;
    virtual void VibratorVibrate(std::int64_t milliseconds, int amplitude) = 0;

    // com.quillfern.tandem.notification.Notification
    virtual void NotificationSchedule(int code, int seconds, const std::string& title, const std::string& message,
                                      const std::string& iconName, const std::string& largeIconName) = 0;
    virtual void NotificationCancel(int code) = 0;

    // com.quillfern.tandem.utils.FileUtils
    virtual std::string FileUtilsGetDocumentDirectory() = 0;
    virtual std::string FileUtilsGetTemporaryDirectory() = 0;

    // com.quillfern.tandem.twitter.Twitter
    virtual void TwitterChooser(const std::string& message, const std::string& imagePath) = 0;
};
