/*
 * Brings the services up from a single surviving copy, then passes pause, resume and host messages
 * on to them. The first copy to wake becomes the instance and starts configuration, ads,
 * notifications and analytics in that order; later copies apply the screen and input options and
 * destroy themselves. Work that follows the start of analytics goes through the main-thread
 * executor. Host messages arrive as text and are parsed here, and a malformed number is logged
 * without further effect.
 */
#include "startup/Bootstrap.h"

#include "engine/compat/Charconv.h"
#include <exception>
#include <vector>

#include "bridge/config/GlobalConfig.h"
#include "bridge/exec/MainThreadExecutor.h"
#include "bridge/native/NotificationHelper.h"
#include "bridge/native/Utils.h"
#include "engine/app/Application.h"
#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/log/Log.h"
#include "engine/prefs/Prefs.h"
#include "engine/reflect/Reflect.h"
#include "engine/text/Format.h"
#include "framework/events/EventDispatcher.h"
#include "framework/persistence/Settings.h"
#include "services/ads/Mediation.h"
#include "services/ads/sdk/AdNetwork.h"
#include "services/analytics/Analytics.h"
#include "services/analytics/User.h"
#include "startup/AdsConsole.h"
#include "startup/FPS.h"
#include "startup/LifecycleHelper.h"

// Callers by name see these strings, not the C++ names, so keep them when a method is renamed.
REFLECT_TYPE(Bootstrap, engine::Component)
{
    type.Method("OnNativeMessage", &Bootstrap::OnNativeMessage)
        .Method("SetTapticRate", &Bootstrap::SetTapticRate)
        .Method("ShowFps", &Bootstrap::ShowFps)
        .Method("ShowAdsConsole", &Bootstrap::ShowAdsConsole)
        .Method("GodIt", &Bootstrap::GodIt);
}

namespace {

/// Activates the object of the first T under the object named "Canvas" (inactive ones included).
template <typename T> void ActivateUnderCanvas()
{
    // Without a canvas, or without a T below it, nothing happens.
    engine::GameObject* canvas = engine::GameObject::Find("Canvas");
    if (!canvas) return;
    if (T* component = canvas->GetComponentInChildren<T>(true)) component->GetGameObject()->SetActive(true);
}

// Empty parts are kept and there is always at least one, so the caller may read the first
// unchecked. "dialog:2" gives "dialog" and "2", "dialog:" gives "dialog" and "", and text without
// the separator comes back whole.
std::vector<std::string> Split(const std::string& text, char separator)
{
    std::vector<std::string> parts;
    std::size_t start = 0;
    for (std::size_t at; (at = text.find(separator, start)) != std::string::npos; start = at + 1)
        parts.push_back(text.substr(start, at - start));
    parts.push_back(text.substr(start));
    return parts;
}

/// A number as the host's runtime parses one: white space around it and a leading "+" are fine,
/// anything else around the digits is not.
template <typename T> bool ParseNumber(const std::string& text, T& value)
{
    auto isSpace = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; };
    const char* begin = text.data();
    const char* end = text.data() + text.size();
    while (begin < end && isSpace(*begin)) ++begin;
    while (end > begin && isSpace(end[-1])) --end;
    // from_chars accepts no leading plus, so it is skipped here. A second sign must then be
    // refused by hand, or "+-5" would pass as -5.
    if (begin < end && *begin == '+') {
        ++begin;
        if (begin < end && (*begin == '-' || *begin == '+')) return false;
    }
    // Catches blank text and a lone "+".
    if (begin == end) return false;
    auto [stop, error] = std::from_chars(begin, end, value);
    // from_chars stops at the first character it cannot use, so requiring it to reach the end
    // rejects "12a"; the error code rejects a number too large for T.
    return error == std::errc() && stop == end;
}

} // namespace

void Bootstrap::Awake()
{
    // Screen, frame rate and touch options apply to every copy.
    engine::Application::SetKeepScreenOn(true);
    engine::Application::SetTargetFrameRate(60);
    engine::Application::SetRunInBackground(false);
    engine::Input::SetMultiTouchEnabled(false);
    // A further copy, such as one from loading the boot scene again, leaves before the services
    // below would be started a second time.
    if (instance) {
        engine::Object::Destroy(GetGameObject());
        return;
    }
    instance = this;
    engine::Object::DontDestroyOnLoad(GetGameObject());
    // The settings ask the host for its flags ("DEBUG_TOOL"); the bridge sits below them.
    Tandem::Settings::SetFlagQuery([](const std::string& key) { return Utils::GetFlag(key); });

    // The flag query is set by now, so settings read from here on can reach the host's flags.
    GlobalConfig::Instance();
    Mediation::Initialize();
    NotificationHelper::Register();
    Analytics::Initialize(false, [] {
        engine::Log::Info("Analytics Initialized!");
        // The user is read when the action runs, not when it is queued. The id is queued ahead of
        // the event below.
        MainThreadExecutor::Queue([] { Utils::SetFacebookUserId(User::Current().ID()); });
        MainThreadExecutor::Queue([] { EventDispatcher::Instance().Dispatch(Tandem::EventType::Bootstraped); });
    });
    // The desktop delivers no foreground notification at launch: without this resume the install
    // day is unset and the first session's play time is lost until the first focus change.
    Analytics::OnApplicationResume();
    LifecycleHelper::OnBoostraped();
}

void Bootstrap::OnApplicationPause(bool paused)
{
    // Other copies ignore the call, so one pause is not passed to the services twice.
    if (instance.Get() != this) return;
    if (paused) {
        engine::Log::Info("Bootstrap: Application Paused");
        Analytics::OnApplicationPause();
        // Saved after analytics has handled the pause, so that preferences it changed there are
        // written too. A mobile system may end a paused app without further notice.
        engine::Prefs::Save();
        NotificationHelper::ScheduleNotifications();
        LifecycleHelper::OnPaused();
    } else {
        engine::Log::Info("Bootstrap: Application Resumed");
        Analytics::OnApplicationResume();
        NotificationHelper::ClearNotifications();
        LifecycleHelper::OnResumed();
    }
    AdNetwork::Shared().OnApplicationPause(paused);
}

void Bootstrap::OnNativeMessage(const std::string& msg)
{
    engine::Log::Info(engine::Format("OnNativeMessage({0})", msg));
    if (msg.empty()) return;
    std::vector<std::string> parts = Split(msg, ':');
    // Other kinds of message stop here, after the log line above. Parts beyond the second are
    // ignored, so "dialog:2:x" still means button 2.
    if (parts[0] != "dialog") return;
    if (parts.size() < 2) {
        engine::Log::Error(engine::Format("OnNativeMessage: invalid msg: {0}", msg));
        return;
    }
    try {
        int button = 0;
        const std::string& text = parts[1];
        // Thrown so that a bad number, including the empty one in "dialog:", ends in the same log
        // line as an exception from the click handler.
        if (!ParseNumber(text, button)) throw std::invalid_argument("\"" + text + "\" is not a whole number");
        Utils::OnNativeDialogClicked(button);
    } catch (const std::exception& e) {
        engine::Log::Error(engine::Format("OnNativeMessage: {0}", e.what()));
    }
}

void Bootstrap::SetTapticRate(const std::string& str)
{
    engine::Log::Info(engine::Format("SetTapticRate({0})", str));
    double rate = 0.0;
    // Parsing does not depend on the locale: "0.5" and "5e-1" give the same rate, while "0,5" is
    // refused.
    if (!ParseNumber(str, rate)) {
        engine::Log::Error(engine::Format("SetTapticRate: \"{0}\" is not a number", str));
        return;
    }
    // Without a configuration the parsed rate is dropped.
    if (auto config = GlobalConfig::Instance()) config->SetTapticRate(rate);
}

void Bootstrap::ShowFps() { ActivateUnderCanvas<FPS>(); }

void Bootstrap::ShowAdsConsole() { ActivateUnderCanvas<AdsConsole>(); }
