/*
 * Declares the Android implementation of IHostApp, with one override for each host operation. They
 * can share one private helper, Call, which takes a Java class, a method name, the expected result
 * type and the arguments, and hands back a JavaResult. The only state is the JavaVM pointer, so an
 * instance carries nothing from one call to the next.
 */
#pragma once
#include <jni.h>

#include <vector>

#include "bridge/android/JavaCall.h"
#include "bridge/host/IHostApp.h"

/// The host app on Android: every call is one static call into the host's Java classes through
/// JNI, on the calling thread, which must be attached to the Java VM (the game's main thread is).
/// A failed call is logged and answers the empty result.
class AndroidHost : public IHostApp {
public:
    // Only stores the pointer. The JavaVM is valid across the whole process, whereas a JNIEnv
    // belongs to one thread and must not be kept for use on another.
    explicit AndroidHost(JavaVM* vm) : vm(vm) {}

    void UtilsShowToast(const std::string& message) override;
    // An absent button is distinct from a button with an empty label; JavaArg can carry that
    // difference, as null against an empty String.
    void UtilsShowAlertDialog(const std::string& title, const std::string& message,
                              const std::optional<std::string>& okButton,
                              const std::optional<std::string>& cancelButton,
                              const std::optional<std::string>& moreButton) override;
    // 0 can also mean that the call failed, because an empty JavaResult holds 0 as its intValue.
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
    // The order and types of `args` must match the Java parameters, and `result` the Java return
    // type, because CallStaticJava looks a method up by the signature built from them. The default
    // suits methods without parameters.
    JavaResult Call(const char* javaClass, const char* method, JavaType result, std::vector<JavaArg> args = {});
    // Borrowed; the class declares no destructor that would release it.
    JavaVM* vm;
};
