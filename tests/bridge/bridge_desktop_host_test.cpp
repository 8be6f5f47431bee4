/*
 * Exercises the desktop host through the same static bridge calls the game makes, inside a running
 * test engine. Effects are read from the log, from a recording presenter or from the engine's own
 * state. Dialog answers need frames to pass and a message receiver, so those tests create a
 * MessageRecorder and step the engine by hand. The presenter's choice of button is also tested
 * alone, without an engine, and rumble is tested against a virtual SDL controller.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdio>
#include <filesystem>

#include "bridge/base/StoreConfig.h"
#include "bridge/host/DesktopHost.h"
#include "bridge/host/HostApp.h"
#include "bridge/native/FileUtils.h"
#include "bridge/native/Notifications.h"
#include "bridge/native/StoreUtils.h"
#include "bridge/native/Twitter.h"
#include "bridge/native/Utils.h"
#include "bridge/native/Vibrator.h"
#include "engine/app/Application.h"
#include "engine/render/Screen.h"
#include "tests/bridge/bridge_host_cases.h"
#include "tests/support/TestSupport.h"

using namespace bridgetest;

namespace {

// Runs each test with a fresh desktop host on top of the engine fixture. The raw pointer gives
// access to settings that the bridge classes do not offer, and is valid until the scoped installer
// is reset.
class DesktopHostTest : public testsupport::EngineTest {
protected:
    DesktopHostTest()
    {
        auto made = std::make_unique<DesktopHost>();
        host = made.get();
        scoped = std::make_unique<ScopedHost>(std::move(made));
    }
    ~DesktopHostTest() override
    {
        // The host goes before the store configuration returns to its defaults; both are
        // process-wide and would otherwise carry over into the next test.
        scoped.reset();
        StoreConfig::SetCurrent({});
    }

    DesktopHost* host;
    std::unique_ptr<ScopedHost> scoped;
};

// Keeps copies of what it is shown and gives no answer, so a test can inspect the requests
// afterwards.
class RecordingPresenter : public IDialogPresenter {
public:
    void ShowToast(const std::string& message) override { toasts.push_back(message); }
    void ShowDialog(const DialogRequest& dialog) override { dialogs.push_back(dialog); }
    std::vector<std::string> toasts;
    std::vector<DialogRequest> dialogs;
};

TEST_F(DesktopHostTest, VersionComesFromTheBuildAndTheAdvertisingIdIsEmptyUnlessSet)
{
    EXPECT_EQ(Utils::GetAppVersionName(), engine::Application::Version());
    int major = 0, minor = 0, patch = 0;
    ASSERT_EQ(std::sscanf(engine::Application::Version().c_str(), "%d.%d.%d", &major, &minor, &patch), 3);
    // The code packs the three parts into one number, two decimal digits each for minor and patch:
    // 1.2.3 gives 10203.
    EXPECT_EQ(Utils::GetAppVersionCode(), major * 10000 + minor * 100 + patch);
    EXPECT_EQ(Utils::Idfa(), "");
    host->SetAdvertisingId("desk-ad-1");
    // The new id shows at once, so the earlier empty answer was not cached.
    EXPECT_EQ(Utils::Idfa(), "desk-ad-1");
}

TEST_F(DesktopHostTest, DebugToolFlagFollowsTheSetting)
{
    EXPECT_EQ(Utils::GetFlag("DEBUG_TOOL"), 0);
    host->SetDebugTools(true);
    EXPECT_EQ(Utils::GetFlag("DEBUG_TOOL"), 1);
    // The setting affects its own key alone; another name still reads as 0.
    EXPECT_EQ(Utils::GetFlag("OTHER_FLAG"), 0);
}

TEST_F(DesktopHostTest, ATabletIsAWindowWiderThanThreeToFour)
{
    struct Case {
        int width, height;
        bool tablet;
    };
    // The screen size is shared by the process, so it is put back at the end.
    const int oldWidth = engine::Screen::Width(), oldHeight = engine::Screen::Height();
    // The limit itself is not a tablet: 1080 by 1440 is exactly 0.75, and one pixel more in width
    // tips it over. Orientation counts too, since 1280 by 720 is a tablet while 720 by 1280 is a
    // phone.
    for (Case c : {Case{720, 1280, false}, Case{1080, 1440, false}, Case{1081, 1440, true}, Case{1280, 720, true}}) {
        engine::Screen::SetSize(c.width, c.height);
        EXPECT_EQ(host->UtilsIsTablet(), c.tablet) << c.width << "x" << c.height;
        EXPECT_EQ(host->UtilsScreenType(), c.tablet ? "tablet" : "phone");
    }
    engine::Screen::SetSize(oldWidth, oldHeight);
}

TEST_F(DesktopHostTest, DirectoriesAreMadeUnderTheDataDirectory)
{
    namespace fs = std::filesystem;
    // Documents are the data directory itself, where the player's files have always been.
    EXPECT_EQ(FileUtils::GetDocumentPath("data.dat"), (fs::path(DataDir()) / "data.dat").string());
    EXPECT_EQ(FileUtils::GetTemporaryDirectory(), (fs::path(DataDir()) / "temp").string());
    // Asking for a directory is enough to have it created.
    EXPECT_TRUE(fs::is_directory(FileUtils::GetDocumentDirectory()));
    EXPECT_TRUE(fs::is_directory(FileUtils::GetTemporaryDirectory()));
}

TEST_F(DesktopHostTest, ToastsAndDialogsGoToThePresenter)
{
    auto presenter = std::make_shared<RecordingPresenter>();
    host->SetPresenter(presenter);
    Utils::ShowToast("Saved");
    Utils::ShowSystemAlert("Quit?", "Progress is kept", "Yes", std::nullopt, "Maybe", [](int) {});
    ASSERT_EQ(presenter->dialogs.size(), 1u);
    EXPECT_EQ(presenter->toasts, (std::vector<std::string>{"Saved"}));
    const DialogRequest& dialog = presenter->dialogs[0];
    EXPECT_EQ(dialog.title, "Quit?");
    // Buttons keep their positions: the absent second one leaves a gap, and "Maybe" stays at index
    // 2. The index is what the answer reports, so closing the gap would change its meaning.
    EXPECT_EQ(dialog.buttons[0], "Yes");
    EXPECT_FALSE(dialog.buttons[1].has_value());
    EXPECT_EQ(dialog.buttons[2], "Maybe");

    // Without a presenter the host falls back to writing into the log.
    host->SetPresenter(nullptr);
    Utils::ShowToast("Back to the log");
    EXPECT_TRUE(LogSink().Contains("Toast: Back to the log"));
}

TEST_F(DesktopHostTest, HeadlessRateDialogIsAnsweredOnTheNextFrameThroughTheHostMessage)
{
    MessageRecorder messages;
    Utils::ShowRatePopup("Enjoy The Game?", "Please rate it", "OK", "Later");
    EXPECT_TRUE(LogSink().Contains("Dialog: Enjoy The Game? - Please rate it [0: OK | 1: Later]"));
    // Nothing may arrive during the call itself; the answer waits for the next frame.
    EXPECT_TRUE(messages.messages.empty());
    Frames(1);
    // With no button configured, the cancel button at index 1 is chosen.
    EXPECT_EQ(messages.messages, (std::vector<std::string>{"Bootstrap.OnNativeMessage(dialog:1)"}));
    EXPECT_FALSE(LogSink().Contains("Open page")) << "Later opens nothing";

    // Button 0 is the one that leads to the store, so this second round has to log the page
    // address.
    host->SetHeadlessDialogButton(0);
    Utils::ShowRatePopup("Enjoy The Game?", "Please rate it", "OK", "Later");
    Frames(1);
    EXPECT_TRUE(LogSink().Contains(
        "Open page (headless, not opened): https://play.google.com/store/apps/details?id=com.quillfern.lanedash"));
    // Further frames must not deliver the same answer again.
    Frames(3);
    EXPECT_EQ(messages.messages.size(), 2u) << "each dialog is answered once";
}

TEST_F(DesktopHostTest, ADialogShownWhileAnAnswerIsDeliveredIsAnsweredOneFrameLater)
{
    MessageRecorder messages;
    std::vector<int> answeredInFrame;
    // Runs inside the delivery of an answer, after the dialog callback. Only the first delivery
    // opens another dialog, which keeps the chain at two.
    messages.afterMessage = [&] {
        answeredInFrame.push_back(engine::Time::FrameCount());
        if (answeredInFrame.size() == 1) Utils::ShowSystemAlert("Again?", "", "Yes", "No", std::nullopt, [](int) {});
    };
    Utils::ShowSystemAlert("Once?", "", "Yes", "No", std::nullopt, [](int) {});
    // More frames than the two answers need, so a wrongly repeated one would show in the count.
    Frames(4);
    ASSERT_EQ(answeredInFrame.size(), 2u);
    // A dialog opened during delivery has to wait for the following frame and not be answered in
    // the same pass.
    EXPECT_EQ(answeredInFrame[1], answeredInFrame[0] + 1);
}

TEST(LogDialogPresenterTest, HeadlessAnswerIsTheConfiguredButtonElseCancelElseTheLastOne)
{
    using Buttons = std::array<std::optional<std::string>, 3>;
    struct Case {
        Buttons buttons;
        std::optional<int> configured;
        std::optional<int> answer;
    };
    // The configured button wins if the dialog has it. Otherwise index 1 is taken, and without
    // that the highest index present. With "OK" and "Later", a configured 2 or -1 names no button
    // and falls back to 1; with no buttons at all there is no answer.
    const std::vector<Case> cases = {
        {{"OK", std::nullopt, std::nullopt}, std::nullopt, 0},
        {{"OK", "Later", std::nullopt}, std::nullopt, 1},
        {{"OK", "Later", "More"}, std::nullopt, 1},
        {{"OK", std::nullopt, "More"}, std::nullopt, 2},
        {{std::nullopt, std::nullopt, std::nullopt}, std::nullopt, std::nullopt},
        {{"OK", "Later", std::nullopt}, 0, 0},
        {{"OK", "Later", std::nullopt}, 2, 1},
        {{"OK", "Later", std::nullopt}, -1, 1},
    };
    LogDialogPresenter presenter;
    for (const Case& c : cases) {
        presenter.SetHeadlessButton(c.configured);
        EXPECT_EQ(presenter.AnswerFor(DialogRequest{"t", "m", c.buttons}), c.answer);
    }
}

TEST_F(DesktopHostTest, StorePagesUseTheStoreAddressesAndRefuseOtherSchemes)
{
    Utils::OpenDeveloperStore("Quillfern Games");
    // The second id is the one that is opened. Its "&" and "=" must be escaped as %26 and %3D, or
    // they would add a parameter to the page address.
    StoreUtils::OpenAppOrInGameStore("com.quillfern.other", "com.quillfern.lanedash&x=1");
    EXPECT_TRUE(LogSink().Contains("https://play.google.com/store/apps/dev?id=Quillfern%20Games"));
    EXPECT_TRUE(LogSink().Contains("https://play.google.com/store/apps/details?id=com.quillfern.lanedash%26x%3D1"));

    StoreConfig config;
    // The address comes from configuration, so the scheme is checked when the page is opened and
    // the refusal is logged as an error.
    config.appPageAddress = "file:///etc/passwd";
    StoreConfig::SetCurrent(config);
    StoreUtils::OpenStore("com.quillfern.lanedash");
    EXPECT_TRUE(LogSink().Contains(engine::LogLevel::Error, "only http and https addresses are opened"));
}

TEST_F(DesktopHostTest, VibrationNotificationsAndSharingAreLogged)
{
    Vibrator::Crash();
    Notifications::Schedule(3, 60, "Your convoy is waiting", Notifications::Repeat::None);
    Notifications::Clear(3);
    Twitter::Tweet(Twitter::ServiceType::Twitter, "Beat my score", "/tmp/shot.png", 0, 0);
    EXPECT_TRUE(LogSink().Contains("Vibrate: 45 ms"));
    EXPECT_FALSE(LogSink().Contains("controller rumble")) << "no controller subsystem in this test";
    EXPECT_TRUE(LogSink().Contains(
        R"(Notification.schedule(3, 60, "Pebble Quest", "Your convoy is waiting", "notification", "notification_large"))"));
    EXPECT_TRUE(LogSink().Contains("Notification.cancel(3)"));
    EXPECT_TRUE(LogSink().Contains(R"(Twitter.chooser("Beat my score", "/tmp/shot.png"))"));
}

TEST_F(DesktopHostTest, FinishActivityQuitsTheEngine)
{
    Utils::FinishActivity();
    // Finishing the activity only raises the engine's quit request, which the test can read
    // without the process ending.
    EXPECT_TRUE(engine->QuitRequested());
}

struct RumbleLog {
    std::vector<std::pair<Uint16, Uint16>> rumbles;
};

// SDL calls this with the pointer from the device description, so the log must outlive the virtual
// device. Returning 0 reports success.
int RecordRumble(void* userdata, Uint16 low, Uint16 high)
{
    static_cast<RumbleLog*>(userdata)->rumbles.emplace_back(low, high);
    return 0;
}

TEST_F(DesktopHostTest, VibrationRumblesAConnectedGameController)
{
    // Machines where the subsystem cannot start skip the test instead of failing it.
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) GTEST_SKIP() << "SDL game controllers: " << SDL_GetError();
    RumbleLog log;
    // Zero-initialised, so the callbacks that are not set below stay null.
    SDL_VirtualJoystickDesc desc{};
    desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    desc.naxes = SDL_CONTROLLER_AXIS_MAX;
    desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
    desc.name = "test pad";
    desc.userdata = &log;
    desc.Rumble = &RecordRumble;
    int index = SDL_JoystickAttachVirtualEx(&desc);
    ASSERT_GE(index, 0) << SDL_GetError();

    // Pass gives no amplitude and is expected at 0xC000 on both motors, while amplitude 255 has to
    // reach the full 0xFFFF.
    Vibrator::Pass();
    Vibrator::Vibrate(30, 255);
    EXPECT_TRUE(LogSink().Contains("Vibrate: 25 ms (controller rumble)"));
    EXPECT_EQ(log.rumbles, (std::vector<std::pair<Uint16, Uint16>>{{0xC000, 0xC000}, {0xFFFF, 0xFFFF}}));

    // The controller has to be closed before its device is detached and the subsystem shut down.
    // The fixture's later reset then finds nothing left to do.
    scoped.reset(); // the host closes the controller it opened
    SDL_JoystickDetachVirtual(index);
    SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

} // namespace
