/*
 * Carries out the game's host calls on a desktop. Toasts and dialogs are passed to the current
 * presenter, while social, consent, notification and rate popup calls end as a log line with their
 * arguments. Store calls turn an id into an address through StoreConfig and meet in OpenPage,
 * which chooses between logging and the browser. Both vibration overloads settle on a strength and
 * meet in Vibrate, which drives the controller.
 */
#include "bridge/host/DesktopHost.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "bridge/base/StoreConfig.h"
#include "engine/app/Application.h"
#include "engine/core/Engine.h"
#include "engine/log/Log.h"
#include "engine/render/Screen.h"

namespace {

// 49152, about three quarters of the full strength of 65535.
constexpr std::uint16_t DefaultRumbleStrength = 0xC000;

std::string Quoted(const std::string& text) { return "\"" + text + "\""; }

} // namespace

// Members are initialised in declaration order, so logPresenter has to stay declared before
// presenter, which starts out sharing the same object.
DesktopHost::DesktopHost() : logPresenter(std::make_shared<LogDialogPresenter>()), presenter(logPresenter) {}

void DesktopHost::SetPresenter(std::shared_ptr<IDialogPresenter> replacement)
{
    // Passing null restores the same logging object, with any headless button already set on it.
    presenter = replacement ? std::move(replacement) : logPresenter;
}

void DesktopHost::UtilsShowToast(const std::string& message) { presenter->ShowToast(message); }

void DesktopHost::UtilsShowAlertDialog(const std::string& title, const std::string& message,
                                       const std::optional<std::string>& okButton,
                                       const std::optional<std::string>& cancelButton,
                                       const std::optional<std::string>& moreButton)
{
    // The position in the array is the button's number, so an absent button stays as an empty
    // slot: with only ok and more given, more is still 2.
    presenter->ShowDialog(DialogRequest{title, message, {okButton, cancelButton, moreButton}});
}

// Reads up to three numbers separated by dots and stops at the first one not followed by a dot,
// leaving the rest 0. "1.12.3" gives 10000 + 1200 + 3 = 11203; "2.5-beta" stops at the dash with
// 20500.
int DesktopHost::UtilsGetAppVersionCode()
{
    int parts[3] = {0, 0, 0};
    std::string version = engine::Application::Version();
    std::size_t at = 0;
    for (int& part : parts) {
        std::size_t end = at;
        while (end < version.size() && version[end] >= '0' && version[end] <= '9' && end - at < 4) ++end;
        // At most four digits arrive here, which keeps std::stoi in range; it throws on empty
        // text, so a part without digits is set to 0 directly.
        part = end > at ? std::stoi(version.substr(at, end - at)) : 0;
        if (end >= version.size() || version[end] != '.') break;
        at = end + 1;
    }
    return parts[0] * 10000 + parts[1] * 100 + parts[2];
}

std::string DesktopHost::UtilsGetAppVersionName() { return engine::Application::Version(); }

void DesktopHost::UtilsSetFacebookUserId(const std::string& id)
{
    engine::Log::Info("Utils.setFacebookUserId(" + Quoted(id) + ")");
}

void DesktopHost::UtilsSetFacebookUserProperty(const std::string& name, const std::string& value)
{
    engine::Log::Info("Utils.setFacebookUserProperty(" + Quoted(name) + ", " + Quoted(value) + ")");
}

void DesktopHost::UtilsSetFacebookUserProperties(const std::string& properties)
{
    engine::Log::Info("Utils.setFacebookUserProperties(" + properties + ")");
}

void DesktopHost::UtilsSetConsentStatus(int status)
{
    engine::Log::Info("Utils.setConsentStatus(" + std::to_string(status) + ")");
}

void DesktopHost::UtilsOpenApp(const std::string& identifier)
{
    engine::Log::Info("Utils.openApp(" + Quoted(identifier) + "): no other apps on the desktop");
}

void DesktopHost::UtilsOpenFacebook(const std::string& pageId)
{
    engine::Log::Info("Utils.openFacebook(" + Quoted(pageId) + ")");
}

void DesktopHost::UtilsOpenTwitter(const std::string& username)
{
    engine::Log::Info("Utils.openTwitter(" + Quoted(username) + ")");
}

void DesktopHost::UtilsFinishActivity()
{
    engine::Log::Info("Utils.finishActivity()");
    // Without a running engine the call leaves just the log line.
    if (engine::Engine::HasCurrent()) engine::Engine::Current().Quit();
}

int DesktopHost::UtilsGetFlag(const std::string& key) { return key == DebugToolFlag && debugTools ? 1 : 0; }

// At 1536 x 2048 both products are 6144, so the answer is phone; 1600 x 2048 gives 6400 against
// 6144, a tablet. A landscape window always counts as a tablet.
bool DesktopHost::UtilsIsTablet()
{
    // Integer cross-multiplication: exact at 3:4 itself, which is not wider.
    long long width = engine::Screen::Width();
    long long height = engine::Screen::Height();
    return width * 4 > height * 3;
}

void DesktopHost::UtilsShowRatePopup(const std::string& title, const std::string& message,
                                     const std::string& rateButton, const std::string& cancelButton)
{
    engine::Log::Info("Utils.showRatePopup(" + Quoted(title) + ", " + Quoted(message) + ", " + Quoted(rateButton) +
                      ", " + Quoted(cancelButton) + ")");
}

void DesktopHost::StoreUtilsOpenStore(const std::string& appId) { OpenPage(StoreConfig::Current().AppPage(appId)); }

void DesktopHost::StoreUtilsOpenAppOrInGameStore(const std::string& appId)
{
    OpenPage(StoreConfig::Current().AppPage(appId));
}

void DesktopHost::StoreUtilsOpenDeveloperStore(const std::string& id)
{
    OpenPage(StoreConfig::Current().DeveloperPage(id));
}

void DesktopHost::OpenPage(const std::string& url)
{
    // The address is still checked in a headless run, so a bad one is logged as an error there
    // too.
    if (engine::Application::IsHeadless()) {
        // Bots and tests must not start browsers.
        if (auto refusal = UrlOpener::Refusal(url))
            engine::Log::Error("Open page refused: " + *refusal);
        else
            engine::Log::Info("Open page (headless, not opened): " + url);
        return;
    }
    // Open logs its own refusals and start failures, so only success is reported here.
    if (browser.Open(url)) engine::Log::Info("Open page: " + url);
}

void DesktopHost::VibratorVibrate(std::int64_t milliseconds) { Vibrate(milliseconds, DefaultRumbleStrength); }

void DesktopHost::VibratorVibrate(std::int64_t milliseconds, int amplitude)
{
    bool phoneAmplitude = amplitude >= 1 && amplitude <= 255;
    // Multiplying by 257 stretches 1 to 255 over the 16-bit range: 255 becomes exactly 65535 and
    // 128 becomes 32896, so the cast loses nothing.
    Vibrate(milliseconds, phoneAmplitude ? static_cast<std::uint16_t>(amplitude * 257) : DefaultRumbleStrength);
}

// A negative duration becomes 0 and 70000 becomes 65535, while the log line keeps the requested
// value.
void DesktopHost::Vibrate(std::int64_t milliseconds, std::uint16_t strength)
{
    // SDL rumbles for at most 0xFFFF ms.
    auto duration = static_cast<std::uint32_t>(std::clamp<std::int64_t>(milliseconds, 0, 0xFFFF));
    bool rumbled = rumble.Rumble(strength, duration);
    engine::Log::Info("Vibrate: " + std::to_string(milliseconds) + " ms" + (rumbled ? " (controller rumble)" : ""));
}

void DesktopHost::NotificationSchedule(int code, int seconds, const std::string& title, const std::string& message,
                                       const std::string& iconName, const std::string& largeIconName)
{
    engine::Log::Info("Notification.schedule(" + std::to_string(code) + ", " + std::to_string(seconds) + ", " +
                      Quoted(title) + ", " + Quoted(message) + ", " + Quoted(iconName) + ", " + Quoted(largeIconName) +
                      ")");
}

void DesktopHost::NotificationCancel(int code)
{
    engine::Log::Info("Notification.cancel(" + std::to_string(code) + ")");
}

// An empty name stands for the data directory itself. A directory that already exists is no error;
// a failure arrives through the error code instead of an exception and is answered with an empty
// string.
std::string DesktopHost::DataSubdirectory(const std::string& name)
{
    std::filesystem::path dir = std::filesystem::path(engine::Application::DataDirectory());
    if (!name.empty()) dir /= name;
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    if (ec) {
        engine::Log::Error("FileUtils: cannot make " + dir.string() + ": " + ec.message());
        return {};
    }
    return dir.string();
}

void DesktopHost::TwitterChooser(const std::string& message, const std::string& imagePath)
{
    engine::Log::Info("Twitter.chooser(" + Quoted(message) + ", " + Quoted(imagePath) + ")");
}
