#pragma once
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "bridge/host/IHostApp.h"

namespace bridgetest {

/// A text as the recording hosts write it: in double quotes, with '"' and '\' escaped and every
/// character outside printable ASCII as \u{hex} (the Java recorder writes the same).
std::string RecordText(const std::string& utf8);

/// One operation of the bridge and what the host must see: the calls ("Class.method(args)"), the
/// answer the host gives ("Class.method" -> text) and the operation's result as text.
struct BridgeCase {
    std::string name;
    std::function<std::string()> run;
    std::vector<std::string> calls;
    std::string answerFor = {};
    std::string answer = {};
    std::string result = {};
};

/// Every host call the game can make, plus the operations that must not reach the host.
std::vector<BridgeCase> BridgeCases();

/// The bridge's cached answers, waiting dialog and haptic times back to their start values.
void ResetBridgeState();

/// Records every call in the Java recorder's format and answers what it was told to.
class RecordingHost : public IHostApp {
public:
    std::vector<std::string> calls;
    std::map<std::string, std::string> answers;
    /// The next call of these methods ("Utils.getFlag") throws.
    std::set<std::string> failing;

    void UtilsShowToast(const std::string& message) override;
    void UtilsShowAlertDialog(const std::string& title, const std::string& message,
                              const std::optional<std::string>& okButton,
                              const std::optional<std::string>& cancelButton,
                              const std::optional<std::string>& moreButton) override;
    int UtilsGetAppVersionCode() override;
    std::string UtilsGetAppVersionName() override;
    std::string UtilsGetAdvertisingId() override;
    void UtilsSetFacebookUserId(const std::string& id) override;
    void UtilsSetFacebookUserProperty(const std::string& name, const std::string& value) override;
    void UtilsSetFacebookUserProperties(const std::string& properties) override;
    void UtilsSetConsentStatus(int status) override;
    std::string UtilsGetParameterDeeplink() override;
    bool UtilsIsAppInstalled(const std::string& identifier) override;
    void UtilsOpenApp(const std::string& identifier) override;
    void UtilsOpenFacebook(const std::string& pageId) override;
    void UtilsOpenTwitter(const std::string& username) override;
    void UtilsFinishActivity() override;
    int UtilsGetFlag(const std::string& key) override;
    bool UtilsIsTablet() override;
    std::string UtilsScreenType() override;
    void UtilsShowRatePopup(const std::string& title, const std::string& message, const std::string& rateButton,
                            const std::string& cancelButton) override;
    void StoreUtilsOpenStore(const std::string& appId) override;
    void StoreUtilsOpenAppOrInGameStore(const std::string& appId) override;
    void StoreUtilsOpenDeveloperStore(const std::string& id) override;
    void VibratorVibrate(std::int64_t milliseconds) override;
    void VibratorVibrate(std::int64_t milliseconds, int amplitude) override;
    void NotificationSchedule(int code, int seconds, const std::string& title, const std::string& message,
                              const std::string& iconName, const std::string& largeIconName) override;
    void NotificationCancel(int code) override;
    std::string FileUtilsGetDocumentDirectory() override;
    std::string FileUtilsGetTemporaryDirectory() override;
    void TwitterChooser(const std::string& message, const std::string& imagePath) override;

private:
    void Record(const std::string& name, const std::vector<std::string>& args = {});
    std::string Answer(const std::string& name, const std::string& fallback);
};

/// Installs a host for one test and goes back to the default one afterwards.
class ScopedHost {
public:
    explicit ScopedHost(std::unique_ptr<IHostApp> host);
    ~ScopedHost();
    ScopedHost(const ScopedHost&) = delete;
    ScopedHost& operator=(const ScopedHost&) = delete;
};

} // namespace bridgetest

namespace bridgetest {

/// Stands in for the start-up object on the host message path: records every message and hands
/// "dialog:n" to Utils::OnNativeDialogClicked, as the start-up object does.
class MessageRecorder {
public:
    MessageRecorder();
    ~MessageRecorder();
    MessageRecorder(const MessageRecorder&) = delete;
    MessageRecorder& operator=(const MessageRecorder&) = delete;
    /// "object.method(argument)" per message.
    std::vector<std::string> messages;
    /// Runs after each message is handled.
    std::function<void()> afterMessage;
};

} // namespace bridgetest
