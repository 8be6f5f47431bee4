/*
 * Supplies the shared tools for the bridge tests: a host that records, scoped set-up and clean-up,
 * and a table of expected calls. A bridge call reaches a RecordingHost method, which writes name
 * and arguments as one line and, where a value is due, looks the answer up by name. ScopedHost and
 * MessageRecorder install themselves in process-wide slots and clear them when destroyed. Each
 * table entry pairs an operation with the exact lines it must record and the text it must return,
 * so a change in the bridge's host calls needs a matching change here.
 */
#include "tests/bridge/bridge_host_cases.h"

#include <stdexcept>

#include "bridge/android/JavaString.h"
#include "bridge/host/HostApp.h"
#include "bridge/host/HostMessages.h"
#include "bridge/native/Device.h"
#include "bridge/native/FileUtils.h"
#include "bridge/native/NotificationHelper.h"
#include "bridge/native/Notifications.h"
#include "bridge/native/StoreUtils.h"
#include "bridge/native/Twitter.h"
#include "bridge/native/Utils.h"
#include "bridge/native/Vibrator.h"

namespace bridgetest {

std::string RecordText(const std::string& utf8)
{
    static constexpr char hex[] = "0123456789abcdef";
    std::u16string utf16 = Utf8ToUtf16(utf8);
    std::string out = "\"";
    for (std::size_t i = 0; i < utf16.size(); ++i) {
        char32_t c = utf16[i];
        // The length check lets a high surrogate at the very end fall through and be written as
        // its own code. For U+1F697 the units are D83D and DE97: 0x10000 + (0x3D << 10) + 0x297 =
        // 0x1F697. The increment consumes the second unit, which would otherwise be written again.
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < utf16.size())
            c = 0x10000 + ((c - 0xD800) << 10) + (utf16[++i] - 0xDC00);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c < 0x20 || c > 0x7E) {
            std::string digits;
            // Takes the lowest four bits first and puts each digit in front, so the number reads
            // from the highest digit without padding. The check for an empty string makes the
            // value 0 come out as one digit instead of none.
            for (char32_t v = c; v > 0 || digits.empty(); v >>= 4) digits.insert(digits.begin(), hex[v & 0xF]);
            out += "\\u{" + digits + "}";
        } else {
            out += static_cast<char>(c);
        }
    }
    return out + "\"";
}

namespace {

// An absent text is written without quotes, which keeps it apart from an empty string and from the
// text "null", both of which are quoted.
std::string Nullable(const std::optional<std::string>& text) { return text ? RecordText(*text) : "null"; }
// Gives operations without a return value an empty text, so that all cases can share one
// signature.
std::string Done() { return {}; }
// Uses the same spelling as the table's answers, so a flag can be compared as text.
std::string Bool(bool value) { return value ? "true" : "false"; }

} // namespace

// Each host method goes through here before it answers. Arguments arrive already formatted and are
// joined with a comma and a space, as in Vibrator.vibrate(30L, 128).
void RecordingHost::Record(const std::string& name, const std::vector<std::string>& args)
{
    // Erasing tests and removes the name in one step, so a call set to fail does so once and the
    // next one succeeds. The throw comes before the line is stored, so a refused call leaves no
    // record.
    if (failing.erase(name)) throw std::runtime_error("host refused " + name);
    std::string line = name + "(";
    for (std::size_t i = 0; i < args.size(); ++i) line += (i ? ", " : "") + args[i];
    calls.push_back(line + ")");
}

// Looks up by the method's name without its arguments, so one answer serves every argument. The
// fallback is used when the test has set nothing for that name.
std::string RecordingHost::Answer(const std::string& name, const std::string& fallback)
{
    auto found = answers.find(name);
    return found == answers.end() ? fallback : found->second;
}

void RecordingHost::UtilsShowToast(const std::string& message) { Record("Utils.showToast", {RecordText(message)}); }
void RecordingHost::UtilsShowAlertDialog(const std::string& title, const std::string& message,
                                         const std::optional<std::string>& okButton,
                                         const std::optional<std::string>& cancelButton,
                                         const std::optional<std::string>& moreButton)
{
    // Title and message are plain strings and are quoted, while each of the three buttons may be
    // absent and keeps its place as null.
    Record("Utils.showAlertDialog",
           {RecordText(title), RecordText(message), Nullable(okButton), Nullable(cancelButton), Nullable(moreButton)});
}
int RecordingHost::UtilsGetAppVersionCode()
{
    // Recording comes first, so a call set to fail throws before any answer is read.
    Record("Utils.getAppVersionCode");
    // The answer has to be numeric text, because stoi throws on anything else.
    return std::stoi(Answer("Utils.getAppVersionCode", "0"));
}
std::string RecordingHost::UtilsGetAppVersionName()
{
    Record("Utils.getAppVersionName");
    return Answer("Utils.getAppVersionName", "");
}
std::string RecordingHost::UtilsGetAdvertisingId()
{
    Record("Utils.getAdvertisingId");
    return Answer("Utils.getAdvertisingId", "");
}
void RecordingHost::UtilsSetFacebookUserId(const std::string& id)
{
    Record("Utils.setFacebookUserId", {RecordText(id)});
}
void RecordingHost::UtilsSetFacebookUserProperty(const std::string& name, const std::string& value)
{
    Record("Utils.setFacebookUserProperty", {RecordText(name), RecordText(value)});
}
void RecordingHost::UtilsSetFacebookUserProperties(const std::string& properties)
{
    // The properties arrive as one finished JSON text. Its quotes are therefore escaped once more
    // in the recorded line.
    Record("Utils.setFacebookUserProperties", {RecordText(properties)});
}
void RecordingHost::UtilsSetConsentStatus(int status) { Record("Utils.setConsentStatus", {std::to_string(status)}); }
std::string RecordingHost::UtilsGetParameterDeeplink()
{
    Record("Utils.getParameterDeeplink");
    return Answer("Utils.getParameterDeeplink", "");
}
bool RecordingHost::UtilsIsAppInstalled(const std::string& identifier)
{
    Record("Utils.isAppInstalled", {RecordText(identifier)});
    // Just the exact text "true" counts as yes; any other answer, or none, means not installed.
    return Answer("Utils.isAppInstalled", "false") == "true";
}
void RecordingHost::UtilsOpenApp(const std::string& identifier) { Record("Utils.openApp", {RecordText(identifier)}); }
void RecordingHost::UtilsOpenFacebook(const std::string& pageId) { Record("Utils.openFacebook", {RecordText(pageId)}); }
void RecordingHost::UtilsOpenTwitter(const std::string& username)
{
    Record("Utils.openTwitter", {RecordText(username)});
}
void RecordingHost::UtilsFinishActivity() { Record("Utils.finishActivity"); }
int RecordingHost::UtilsGetFlag(const std::string& key)
{
    Record("Utils.getFlag", {RecordText(key)});
    // The key shows in the recorded line but does not choose the answer, so different flags get
    // the same value within a test.
    return std::stoi(Answer("Utils.getFlag", "0"));
}
bool RecordingHost::UtilsIsTablet()
{
    Record("Utils.isTablet");
    // Without a set answer the device counts as a phone.
    return Answer("Utils.isTablet", "false") == "true";
}
std::string RecordingHost::UtilsScreenType()
{
    Record("Utils.screenType");
    return Answer("Utils.screenType", "");
}
void RecordingHost::UtilsShowRatePopup(const std::string& title, const std::string& message,
                                       const std::string& rateButton, const std::string& cancelButton)
{
    // Separate from the alert dialog that Utils::ShowRatePopup ends in; the table reaches this
    // method by calling the host directly.
    Record("Utils.showRatePopup",
           {RecordText(title), RecordText(message), RecordText(rateButton), RecordText(cancelButton)});
}
void RecordingHost::StoreUtilsOpenStore(const std::string& appId)
{
    Record("StoreUtils.openStore", {RecordText(appId)});
}
void RecordingHost::StoreUtilsOpenAppOrInGameStore(const std::string& appId)
{
    Record("StoreUtils.openAppOrInGameStore", {RecordText(appId)});
}
void RecordingHost::StoreUtilsOpenDeveloperStore(const std::string& id)
{
    Record("StoreUtils.openDeveloperStore", {RecordText(id)});
}
void RecordingHost::VibratorVibrate(std::int64_t milliseconds)
{
    // The L suffix marks the 64-bit duration, so it can be told from a plain int argument in the
    // recorded line.
    Record("Vibrator.vibrate", {std::to_string(milliseconds) + "L"});
}
void RecordingHost::VibratorVibrate(std::int64_t milliseconds, int amplitude)
{
    // Same name as the overload above; the second argument in the line shows which of the two ran.
    Record("Vibrator.vibrate", {std::to_string(milliseconds) + "L", std::to_string(amplitude)});
}
void RecordingHost::NotificationSchedule(int code, int seconds, const std::string& title, const std::string& message,
                                         const std::string& iconName, const std::string& largeIconName)
{
    // The delay arrives as an int, so larger values must have been limited by the caller before
    // this point.
    Record("Notification.schedule", {std::to_string(code), std::to_string(seconds), RecordText(title),
                                     RecordText(message), RecordText(iconName), RecordText(largeIconName)});
}
void RecordingHost::NotificationCancel(int code) { Record("Notification.cancel", {std::to_string(code)}); }
std::string RecordingHost::FileUtilsGetDocumentDirectory()
{
    Record("FileUtils.getDocumentDirectory");
    return Answer("FileUtils.getDocumentDirectory", "");
}
std::string RecordingHost::FileUtilsGetTemporaryDirectory()
{
    Record("FileUtils.getTemporaryDirectory");
    return Answer("FileUtils.getTemporaryDirectory", "");
}
void RecordingHost::TwitterChooser(const std::string& message, const std::string& imagePath)
{
    Record("Twitter.chooser", {RecordText(message), RecordText(imagePath)});
}

// Takes ownership of the host and hands it to the process-wide slot. The state is cleared
// afterwards, so nothing cached from a previous host can answer for the new one.
ScopedHost::ScopedHost(std::unique_ptr<IHostApp> host)
{
    HostApp::Install(std::move(host));
    ResetBridgeState();
}

ScopedHost::~ScopedHost()
{
    // Takes the host out before clearing, so the next test starts without this host and without
    // the answers and callbacks it left behind.
    HostApp::Install(nullptr);
    ResetBridgeState();
}

// Stands in for the game's message handler: it notes each message as object.method(argument), and
// passes dialog answers on to the bridge so that waiting callbacks run. Since the receiver holds a
// pointer to this object, the recorder has to stay at one address for as long as it is installed.
MessageRecorder::MessageRecorder()
{
    HostMessages::SetReceiver(
        [this](const std::string& object, const std::string& method, const std::string& argument) {
            messages.push_back(object + "." + method + "(" + argument + ")");
            const std::string prefix = "dialog:";
            // Both the method name and the prefix must match; any other message is just noted. For
            // "dialog:1" the seven prefix characters are cut off and the rest becomes button 1.
            if (method == HostMessages::NativeMessageHandler && argument.starts_with(prefix))
                Utils::OnNativeDialogClicked(std::stoi(argument.substr(prefix.size())));
            // Runs last, when the message is noted and the dialog callback has finished, so a test
            // can open the next dialog from here while the delivery is still going on.
            if (afterMessage) afterMessage();
        });
}

// Removes the receiver, which would otherwise keep a pointer to a destroyed recorder.
MessageRecorder::~MessageRecorder() { HostMessages::SetReceiver(nullptr); }

// Returns the static state of the bridge classes to its starting point. It has to run between
// cases as well as between tests, because a cached value or a waiting callback changes which host
// calls come next. The haptic rate is not included, so a test that changes it must restore it.
void ResetBridgeState()
{
    Utils::alertCallback = nullptr;
    // Empty means "not asked yet", which is different from a stored false.
    Device::isTablet.reset();
    FileUtils::documentDirectory.clear();
    FileUtils::temporaryDirectory.clear();
    // Zero lies so far in the past that the next rate-limited vibration goes through.
    Vibrator::lastPaintTs = 0.0;
    Vibrator::lastDropTs = 0.0;
}

// Builds the table with, in order, a name, the operation, the expected host lines, and optionally
// the call to answer, the answer and the expected result. Each case assumes cleared bridge state
// and a recording host in place. An empty list of lines is an expectation too: the operation must
// not reach the host.
std::vector<BridgeCase> BridgeCases()
{
    // Makes a case for a vibration without amplitude: the operation runs once and must record a
    // single line with its duration, so 25 becomes Vibrator.vibrate(25L). The function pointer is
    // captured by value because the case outlives this call.
    auto vibration = [](std::string name, void (*op)(), int ms) {
        return BridgeCase{"Vibrator." + name,
                          [op] {
                              op();
                              return Done();
                          },
                          {"Vibrator.vibrate(" + std::to_string(ms) + "L)"}};
    };
    std::vector<BridgeCase> cases = {
        {"Utils.ShowToast",
         [] {
             Utils::ShowToast("Level 3 cleared");
             return Done();
         },
         {R"(Utils.showToast("Level 3 cleared"))"}},
        {"Utils.ShowToast outside ASCII",
         [] {
             // Covers both sizes of UTF-16 text: the accented letter takes one unit, the emoji a
             // surrogate pair that must come back as one code.
             Utils::ShowToast("Caf\u00e9 \U0001F697");
             return Done();
         },
         {R"(Utils.showToast("Caf\u{e9} \u{1f697}"))"}},
        {"Utils.ShowSystemAlert",
         [] {
             // The callback is still waiting when the case ends. The reset before the next case
             // drops it; otherwise a later dialog would log an error, and the test using this
             // table expects none. The third button is left out and has to be recorded as null.
             Utils::ShowSystemAlert("Enjoy?", "Rate \"us\"", "OK", "Later", std::nullopt, [](int) {});
             return Done();
         },
         {R"(Utils.showAlertDialog("Enjoy?", "Rate \"us\"", "OK", "Later", null))"}},
        {"Utils.GetAppVersionCode",
         [] { return std::to_string(Utils::GetAppVersionCode()); },
         {"Utils.getAppVersionCode()"},
         "Utils.getAppVersionCode",
         "10203",
         "10203"},
        {"Utils.GetAppVersionName",
         [] { return Utils::GetAppVersionName(); },
         {"Utils.getAppVersionName()"},
         "Utils.getAppVersionName",
         "1.2.3",
         "1.2.3"},
        {"Utils.GetAppVersionName outside ASCII",
         [] { return Utils::GetAppVersionName(); },
         {"Utils.getAppVersionName()"},
         "Utils.getAppVersionName",
         "2.0 \u00df\U0001F697",
         "2.0 \u00df\U0001F697"},
        {"Utils.Idfa",
         [] { return Utils::Idfa(); },
         {"Utils.getAdvertisingId()"},
         "Utils.getAdvertisingId",
         "38400000-8cf0-11bd-b23e-10b96e40000d",
         "38400000-8cf0-11bd-b23e-10b96e40000d"},
        {"Utils.VendorIdentifier",
         [] { return Utils::VendorIdentifier(); },
         {"Utils.getAdvertisingId()"},
         "Utils.getAdvertisingId",
         "ad-7",
         "ad-7"},
        {"Utils.SetFacebookUserId",
         [] {
             Utils::SetFacebookUserId("user-7");
             return Done();
         },
         {R"(Utils.setFacebookUserId("user-7"))"}},
        {"Utils.SetFacebookUserProperty",
         [] {
             Utils::SetFacebookUserProperty("up_segment", "1");
             return Done();
         },
         {R"(Utils.setFacebookUserProperty("up_segment", "1"))"}},
        {"Utils.SetFacebookUserProperties",
         [] {
             // Checks the whole path from pairs to one JSON argument: the order given here is
             // kept, and the JSON's own quotes appear escaped in the recorded line.
             Utils::SetFacebookUserProperties({{"tag", "x"}, {"mode", "y"}});
             return Done();
         },
         {R"(Utils.setFacebookUserProperties("{\"tag\" : \"x\", \"mode\" : \"y\"}"))"}},
        {"Utils.SetConsentStatus",
         [] {
             Utils::SetConsentStatus(1);
             return Done();
         },
         {"Utils.setConsentStatus(1)"}},
        {"Utils.GetParameterDeeplink",
         [] { return Utils::GetParameterDeeplink(); },
         {"Utils.getParameterDeeplink()"},
         "Utils.getParameterDeeplink",
         "level=4",
         "level=4"},
        {"Utils.IsAppInstalled",
         [] { return Bool(Utils::IsAppInstalled("com.quillfern.other")); },
         {R"(Utils.isAppInstalled("com.quillfern.other"))"},
         "Utils.isAppInstalled",
         "true",
         "true"},
        {"Utils.OpenApp",
         [] {
             Utils::OpenApp("com.quillfern.other");
             return Done();
         },
         {R"(Utils.openApp("com.quillfern.other"))"}},
        {"Utils.OpenFacebook",
         [] {
             Utils::OpenFacebook("quillfern");
             return Done();
         },
         {R"(Utils.openFacebook("quillfern"))"}},
        {"Utils.OpenFacebookPage",
         [] {
             // Ends in the same host call as OpenFacebook, so the expected lines of the two cases
             // are equal.
             Utils::OpenFacebookPage("quillfern");
             return Done();
         },
         {R"(Utils.openFacebook("quillfern"))"}},
        {"Utils.OpenTwitter",
         [] {
             Utils::OpenTwitter("quillfern");
             return Done();
         },
         {R"(Utils.openTwitter("quillfern"))"}},
        {"Utils.OpenDeveloperStore",
         [] {
             // Called on Utils but recorded under StoreUtils, which is where the host has this
             // operation.
             Utils::OpenDeveloperStore("Quillfern Games");
             return Done();
         },
         {R"(StoreUtils.openDeveloperStore("Quillfern Games"))"}},
        {"Utils.FinishActivity",
         [] {
             Utils::FinishActivity();
             return Done();
         },
         {"Utils.finishActivity()"}},
        {"Utils.GetFlag",
         [] { return std::to_string(Utils::GetFlag("DEBUG_TOOL")); },
         {R"(Utils.getFlag("DEBUG_TOOL"))"},
         "Utils.getFlag",
         "1",
         "1"},
        {"Utils.RegisterNotifications and ClearAppBadge",
         [] {
             // Neither call may reach the host, so one unexpected line from either fails the case.
             Utils::RegisterNotifications();
             Utils::ClearAppBadge();
             return Done();
         },
         {}},
        {"Device.IsTablet",
         [] { return Bool(Device::IsTablet()); },
         {"Utils.isTablet()"},
         "Utils.isTablet",
         "true",
         "true"},
        {"Device.iPhoneX", [] { return Bool(Device::iPhoneX()); }, {}, "", "", "false"},
        {"host screenType",
         [] { return HostApp::Current().UtilsScreenType(); },
         {"Utils.screenType()"},
         "Utils.screenType",
         "tablet",
         "tablet"},
        {"host showRatePopup",
         [] {
             // Goes straight to the host, because the bridge's own rate popup uses the alert
             // dialog and would not record this name.
             HostApp::Current().UtilsShowRatePopup("Enjoy The Game?", "Rate it", "OK", "Later");
             return Done();
         },
         {R"(Utils.showRatePopup("Enjoy The Game?", "Rate it", "OK", "Later"))"}},
        {"StoreUtils.OpenStore",
         [] {
             StoreUtils::OpenStore("com.quillfern.lanedash");
             return Done();
         },
         {R"(StoreUtils.openStore("com.quillfern.lanedash"))"}},
        {"StoreUtils.OpenInGameStore",
         [] {
             // Expected to open the same store page as OpenStore, with the id unchanged.
             StoreUtils::OpenInGameStore("com.quillfern.lanedash");
             return Done();
         },
         {R"(StoreUtils.openStore("com.quillfern.lanedash"))"}},
        {"StoreUtils.OpenAppOrInGameStore",
         [] {
             // The two ids differ on purpose: the second must be the one in the recorded line, and
             // swapping the parameters would show at once.
             StoreUtils::OpenAppOrInGameStore("com.quillfern.other", "com.quillfern.lanedash");
             return Done();
         },
         {R"(StoreUtils.openAppOrInGameStore("com.quillfern.lanedash"))"}},
        vibration("Pass", &Vibrator::Pass, 25),
        vibration("Crash", &Vibrator::Crash, 45),
        vibration("GearIncredible", &Vibrator::GearIncredible, 75),
        vibration("PaintCube", &Vibrator::PaintCube, 25),
        vibration("DropCube", &Vibrator::DropCube, 50),
        vibration("Select", &Vibrator::Select, 50),
        vibration("Peek", &Vibrator::Peek, 45),
        vibration("Pop", &Vibrator::Pop, 75),
        vibration("Success", &Vibrator::Success, 45),
        vibration("Cancel", &Vibrator::Cancel, 60),
        vibration("Fail", &Vibrator::Fail, 75),
        {"Vibrator.Vibrate with amplitude",
         [] {
             // The amplitude selects the host's two-argument overload, and both values must pass
             // through unchanged.
             Vibrator::Vibrate(30, 128);
             return Done();
         },
         {"Vibrator.vibrate(30L, 128)"}},
        {"Notifications.Schedule",
         [] {
             // The daily repeat leaves no trace in the host call, which carries the delay, the
             // texts and the two icon names. The title is not a parameter here; the bridge fills
             // it in.
             Notifications::Schedule(3, 86400, "Your convoy is waiting", Notifications::Repeat::Day);
             return Done();
         },
         {R"(Notification.schedule(3, 86400, "Pebble Quest", "Your convoy is waiting", "notification", "notification_large"))"}},
        {"Notifications.Schedule beyond 32 bits",
         [] {
             // 5,000,000,000 seconds do not fit the host's int, so the delay is held at the
             // largest value, 2147483647. Plain truncation to 32 bits would have given 705032704,
             // a much earlier time.
             Notifications::Schedule(4, 5'000'000'000LL, "Later", Notifications::Repeat::None);
             return Done();
         },
         {R"(Notification.schedule(4, 2147483647, "Pebble Quest", "Later", "notification", "notification_large"))"}},
        {"Notifications.Clear",
         [] {
             Notifications::Clear(3);
             return Done();
         },
         {"Notification.cancel(3)"}},
        {"Notification hooks",
         [] {
             // All five hooks must leave the host alone, even the last one, which is given the
             // same code that Notifications::Clear turns into a cancel call.
             Notifications::Register(true);
             NotificationHelper::Register();
             NotificationHelper::ScheduleNotifications();
             NotificationHelper::ClearNotifications();
             NotificationHelper::ClearNotification(3);
             return Done();
         },
         {}},
        {"FileUtils.GetDocumentDirectory",
         [] { return FileUtils::GetDocumentDirectory(); },
         {"FileUtils.getDocumentDirectory()"},
         "FileUtils.getDocumentDirectory",
         "/data/files",
         "/data/files"},
        {"FileUtils.GetDocumentPath",
         [] { return FileUtils::GetDocumentPath("data.dat"); },
         {"FileUtils.getDocumentDirectory()"},
         "FileUtils.getDocumentDirectory",
         "/data/files",
         "/data/files/data.dat"},
        {"FileUtils.GetTemporaryPath",
         [] { return FileUtils::GetTemporaryPath("shot.png"); },
         {"FileUtils.getTemporaryDirectory()"},
         "FileUtils.getTemporaryDirectory",
         "/data/cache",
         "/data/cache/shot.png"},
        {"Twitter.Tweet",
         [] {
             // The service type and the two numbers do not appear in the recorded line: the host
             // gets the text and the image path, and the same chooser call is expected for another
             // service.
             Twitter::Tweet(Twitter::ServiceType::Weibo, "Beat my score", "/data/cache/shot.png", 10, 20);
             return Done();
         },
         {R"(Twitter.chooser("Beat my score", "/data/cache/shot.png"))"}},
    };
    return cases;
}

} // namespace bridgetest
