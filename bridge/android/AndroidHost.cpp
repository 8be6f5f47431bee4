/*
 * Carries each host request over JNI to a Java class: a method names the class, the Java method,
 * the result type it expects and the arguments in order, and Call does the rest. Call finds the
 * JNIEnv of the current thread through the shared vm and hands everything to CallStaticJava, whose
 * JavaResult comes back by value. Getters then pick the one field that matches the JavaType they
 * asked for, while void requests drop the result. The vm has to be set and the calling thread
 * attached to it before a request can reach Java.
 */
#include "bridge/android/AndroidHost.h"

#include "bridge/android/JavaClasses.h"
#include "engine/log/Log.h"

namespace {

// Short names for the class names the bridge classes declare, so each Java name is spelled in one
// place; being constexpr, they need those names to be compile-time constants.
constexpr const char* UtilsClass = UtilsAndroid::JavaClassName;
constexpr const char* StoreClass = StoreUtilsAndroid::JavaClassName;
constexpr const char* VibratorClass = VibratorAndroid::JavaClassName;
constexpr const char* NotificationClass = NotificationAndroid::JavaClassName;
constexpr const char* FileUtilsClass = FileUtilsAndroid::JavaClassName;
constexpr const char* TwitterClass = TwitterAndroid::JavaClassName;

// Keeps an absent text apart from an empty one: std::nullopt becomes the monostate argument, while
// "" still travels as a string.
JavaArg Nullable(const std::optional<std::string>& text) { return text ? JavaArg(*text) : JavaArg(std::monostate{}); }

} // namespace

// The environment is looked up on every call and not stored, because a JNIEnv is valid only on the
// thread it belongs to.
JavaResult AndroidHost::Call(const char* javaClass, const char* method, JavaType result, std::vector<JavaArg> args)
{
    JNIEnv* env = nullptr;
    // The null test comes first, since GetEnv is called through vm. GetEnv does not attach a
    // thread; on a detached one it returns JNI_EDETACHED, which ends here too.
    if (!vm || vm->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_6) != JNI_OK || !env) {
        engine::Log::Error(std::string("AndroidHost: ") + javaClass + "." + method +
                           " failed: this thread is not attached to the Java VM");
        // Getters read their field from this default result without a check, so the log line alone
        // tells this failure from a real answer.
        return {};
    }
    return CallStaticJava(env, javaClass, method, result, args);
}

void AndroidHost::UtilsShowToast(const std::string& message)
{
    Call(UtilsClass, "showToast", JavaType::Void, {message});
}

void AndroidHost::UtilsShowAlertDialog(const std::string& title, const std::string& message,
                                       const std::optional<std::string>& okButton,
                                       const std::optional<std::string>& cancelButton,
                                       const std::optional<std::string>& moreButton)
{
    // Just the three button labels may be absent; title and message are always sent as strings.
    Call(UtilsClass, "showAlertDialog", JavaType::Void,
         {title, message, Nullable(okButton), Nullable(cancelButton), Nullable(moreButton)});
}

int AndroidHost::UtilsGetAppVersionCode() { return Call(UtilsClass, "getAppVersionCode", JavaType::Int).intValue; }

std::string AndroidHost::UtilsGetAppVersionName()
{
    return Call(UtilsClass, "getAppVersionName", JavaType::String).text;
}

std::string AndroidHost::UtilsGetAdvertisingId() { return Call(UtilsClass, "getAdvertisingId", JavaType::String).text; }

void AndroidHost::UtilsSetFacebookUserId(const std::string& id)
{
    Call(UtilsClass, "setFacebookUserId", JavaType::Void, {id});
}

void AndroidHost::UtilsSetFacebookUserProperty(const std::string& name, const std::string& value)
{
    Call(UtilsClass, "setFacebookUserProperty", JavaType::Void, {name, value});
}

void AndroidHost::UtilsSetFacebookUserProperties(const std::string& properties)
{
    // The properties travel as one string, neither parsed nor checked on this side.
    Call(UtilsClass, "setFacebookUserProperties", JavaType::Void, {properties});
}

void AndroidHost::UtilsSetConsentStatus(int status)
{
    // The braces fix the argument at 32 bits, the width of a Java int, and reject a narrowing
    // conversion at compile time.
    Call(UtilsClass, "setConsentStatus", JavaType::Void, {std::int32_t{status}});
}

std::string AndroidHost::UtilsGetParameterDeeplink()
{
    return Call(UtilsClass, "getParameterDeeplink", JavaType::String).text;
}

bool AndroidHost::UtilsIsAppInstalled(const std::string& identifier)
{
    return Call(UtilsClass, "isAppInstalled", JavaType::Boolean, {identifier}).boolValue;
}

void AndroidHost::UtilsOpenApp(const std::string& identifier)
{
    Call(UtilsClass, "openApp", JavaType::Void, {identifier});
}

void AndroidHost::UtilsOpenFacebook(const std::string& pageId)
{
    Call(UtilsClass, "openFacebook", JavaType::Void, {pageId});
}

void AndroidHost::UtilsOpenTwitter(const std::string& username)
{
    Call(UtilsClass, "openTwitter", JavaType::Void, {username});
}

void AndroidHost::UtilsFinishActivity() { Call(UtilsClass, "finishActivity", JavaType::Void); }

int AndroidHost::UtilsGetFlag(const std::string& key)
{
    return Call(UtilsClass, "getFlag", JavaType::Int, {key}).intValue;
}

bool AndroidHost::UtilsIsTablet() { return Call(UtilsClass, "isTablet", JavaType::Boolean).boolValue; }

std::string AndroidHost::UtilsScreenType() { return Call(UtilsClass, "screenType", JavaType::String).text; }

void AndroidHost::UtilsShowRatePopup(const std::string& title, const std::string& message,
                                     const std::string& rateButton, const std::string& cancelButton)
{
    Call(UtilsClass, "showRatePopup", JavaType::Void, {title, message, rateButton, cancelButton});
}

void AndroidHost::StoreUtilsOpenStore(const std::string& appId)
{
    Call(StoreClass, "openStore", JavaType::Void, {appId});
}

void AndroidHost::StoreUtilsOpenAppOrInGameStore(const std::string& appId)
{
    Call(StoreClass, "openAppOrInGameStore", JavaType::Void, {appId});
}

void AndroidHost::StoreUtilsOpenDeveloperStore(const std::string& id)
{
    // The class name comes from UtilsAndroid here, so a change to StoreClass does not reach this
    // call.
    Call(UtilsAndroid::JavaStoreUtilsClassName, "openDeveloperStore", JavaType::Void, {id});
}

void AndroidHost::VibratorVibrate(std::int64_t milliseconds)
{
    Call(VibratorClass, "vibrate", JavaType::Void, {milliseconds});
}

void AndroidHost::VibratorVibrate(std::int64_t milliseconds, int amplitude)
{
    // Both overloads name the Java method vibrate and differ just in their arguments: the duration
    // stays 64 bits, as a Java long, and the amplitude 32.
    Call(VibratorClass, "vibrate", JavaType::Void, {milliseconds, std::int32_t{amplitude}});
}

void AndroidHost::NotificationSchedule(int code, int seconds, const std::string& title, const std::string& message,
                                       const std::string& iconName, const std::string& largeIconName)
{
    // Order matters: two ints, then four strings, so swapping neighbours of the same type would
    // still compile.
    Call(NotificationClass, "schedule", JavaType::Void,
         {std::int32_t{code}, std::int32_t{seconds}, title, message, iconName, largeIconName});
}

void AndroidHost::NotificationCancel(int code)
{
    Call(NotificationClass, "cancel", JavaType::Void, {std::int32_t{code}});
}

std::string AndroidHost::FileUtilsGetDocumentDirectory()
{
    return Call(FileUtilsClass, "getDocumentDirectory", JavaType::String).text;
}

std::string AndroidHost::FileUtilsGetTemporaryDirectory()
{
    return Call(FileUtilsClass, "getTemporaryDirectory", JavaType::String).text;
}

void AndroidHost::TwitterChooser(const std::string& message, const std::string& imagePath)
{
    // The image goes over as a path; the file is not opened or checked here.
    Call(TwitterClass, "chooser", JavaType::Void, {message, imagePath});
}
