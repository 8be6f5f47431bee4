/*
 * Turns game-side requests into host calls by way of CallHost, which logs a throwing host and
 * supplies the fallback: 0, false or an empty string for queries, nothing for commands. The alert
 * dialog is the one exchange in two halves: ShowSystemAlert parks the callback in alertCallback,
 * and OnNativeDialogClicked later takes it out and runs it with the button number. ShowRatePopup
 * is built on that pair.
 */
#include "bridge/native/Utils.h"

#include <nlohmann/json.hpp>

#include "bridge/base/Global.h"
#include "bridge/native/HostCall.h"
#include "engine/log/Log.h"

using native_detail::CallHost;

namespace {

// Invalid UTF-8 becomes U+FFFD rather than a string the host cannot read.
std::string JsonString(const std::string& text)
{
    // The result carries its own quotes, so callers add none. The default error handler would
    // throw on invalid UTF-8, and ToJsonString runs outside CallHost's try block.
    return nlohmann::json(text).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

} // namespace

void Utils::ShowToast(const std::string& message)
{
    // Capturing by reference is enough, because CallHost runs the lambda before it returns.
    CallHost("Utils.showToast", [&](IHostApp& host) { host.UtilsShowToast(message); });
}

void Utils::ShowSystemAlert(const std::string& title, const std::string& message,
                            const std::optional<std::string>& okButton, const std::optional<std::string>& cancelButton,
                            const std::optional<std::string>& moreButton, AlertCallback callback)
{
    if (alertCallback) engine::Log::Error("Alert callback is not null");
    // Stored before the host is called, so that an answer given during the call already finds it.
    alertCallback = std::move(callback);
    CallHost("Utils.showAlertDialog",
             [&](IHostApp& host) { host.UtilsShowAlertDialog(title, message, okButton, cancelButton, moreButton); });
}

void Utils::OnNativeDialogClicked(int button)
{
    // An answer with nothing waiting, such as a second one for the same dialog, is ignored.
    if (!alertCallback) return;
    // Cleared before it runs, so that the callback may show the next dialog.
    AlertCallback callback = std::move(alertCallback);
    // A moved-from std::function has an unspecified state, so it is emptied explicitly for the
    // checks above and in ShowSystemAlert.
    alertCallback = nullptr;
    callback(button);
}

void Utils::ShowRatePopup(const std::string& title, const std::string& message, const std::string& rateButton,
                          const std::string& cancelButton)
{
    // The nullopt leaves out the third button, so the expected answers are 0 for rate and 1 for
    // cancel.
    ShowSystemAlert(title, message, rateButton, cancelButton, std::nullopt, &Utils::OnRateDialogClicked);
}

void Utils::OnRateDialogClicked(int button)
{
    // Other buttons do nothing; the callback is already cleared by the time this runs.
    if (button == 0) CallHost("StoreUtils.openStore", [](IHostApp& host) { host.StoreUtilsOpenStore(Global::AppID); });
}

int Utils::GetAppVersionCode()
{
    return CallHost("Utils.getAppVersionCode", 0, [](IHostApp& host) { return host.UtilsGetAppVersionCode(); });
}

std::string Utils::GetAppVersionName()
{
    return CallHost("Utils.getAppVersionName", std::string(),
                    [](IHostApp& host) { return host.UtilsGetAppVersionName(); });
}

std::string Utils::Idfa()
{
    return CallHost("Utils.getAdvertisingId", std::string(),
                    [](IHostApp& host) { return host.UtilsGetAdvertisingId(); });
}

// Gives the same value as the advertising id, including the empty string when the host throws.
std::string Utils::VendorIdentifier() { return Idfa(); }

void Utils::SetFacebookUserId(const std::string& id)
{
    CallHost("Utils.setFacebookUserId", [&](IHostApp& host) { host.UtilsSetFacebookUserId(id); });
}

void Utils::SetFacebookUserProperty(const std::string& name, const std::string& value)
{
    CallHost("Utils.setFacebookUserProperty", [&](IHostApp& host) { host.UtilsSetFacebookUserProperty(name, value); });
}

void Utils::SetFacebookUserProperties(const Properties& properties)
{
    std::string json = ToJsonString(properties);
    CallHost("Utils.setFacebookUserProperties", [&](IHostApp& host) { host.UtilsSetFacebookUserProperties(json); });
}

void Utils::SetConsentStatus(int status)
{
    CallHost("Utils.setConsentStatus", [&](IHostApp& host) { host.UtilsSetConsentStatus(status); });
}

std::string Utils::GetParameterDeeplink()
{
    return CallHost("Utils.getParameterDeeplink", std::string(),
                    [](IHostApp& host) { return host.UtilsGetParameterDeeplink(); });
}

bool Utils::IsAppInstalled(const std::string& identifier)
{
    return CallHost("Utils.isAppInstalled", false,
                    [&](IHostApp& host) { return host.UtilsIsAppInstalled(identifier); });
}

void Utils::OpenApp(const std::string& identifier)
{
    CallHost("Utils.openApp", [&](IHostApp& host) { host.UtilsOpenApp(identifier); });
}

void Utils::OpenFacebook(const std::string& pageId)
{
    CallHost("Utils.openFacebook", [&](IHostApp& host) { host.UtilsOpenFacebook(pageId); });
}

void Utils::OpenFacebookPage(const std::string& pageId) { OpenFacebook(pageId); }

void Utils::OpenTwitter(const std::string& username)
{
    CallHost("Utils.openTwitter", [&](IHostApp& host) { host.UtilsOpenTwitter(username); });
}

void Utils::OpenDeveloperStore(const std::string& id)
{
    CallHost("StoreUtils.openDeveloperStore", [&](IHostApp& host) { host.StoreUtilsOpenDeveloperStore(id); });
}

void Utils::FinishActivity()
{
    CallHost("Utils.finishActivity", [](IHostApp& host) { host.UtilsFinishActivity(); });
}

int Utils::GetFlag(const std::string& key)
{
    // A host that throws also gives 0, so a caller cannot tell a failure from an unset flag.
    return CallHost("Utils.getFlag", 0, [&](IHostApp& host) { return host.UtilsGetFlag(key); });
}

std::string Utils::ToJsonString(const Properties& data)
{
    // The pairs (a, 1) and (b, 2) give {"a" : "1", "b" : "2"}. Values stay strings even when they
    // look like numbers, and a repeated key is written twice.
    std::string out = "{";
    for (std::size_t i = 0; i < data.size(); ++i) {
        if (i > 0) out += ", ";
        out += JsonString(data[i].first) + " : " + JsonString(data[i].second);
    }
    return out + "}";
}
