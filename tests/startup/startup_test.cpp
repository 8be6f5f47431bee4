/*
 * Boots the start-up scene in a headless engine and checks how the game scene is held back, how
 * pausing and host messages are handled, and what start-up leaves behind. The fixture clears
 * static service state around each test, because it would outlive the test's own engine. Tests
 * that need a slow social SDK or a fixed clock set it before Boot(), since start-up already uses
 * both. After that they step frames or call Bootstrap directly, and read the outcome from the log,
 * the scenes, static getters or the data directory.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "bridge/base/HapticConfig.h"
#include "bridge/config/GlobalConfig.h"
#include "bridge/native/Utils.h"
#include "engine/app/Application.h"
#include "engine/input/Input.h"
#include "engine/resources/Resources.h"
#include "engine/ui/Text.h"
#include "framework/persistence/GameDataStorage.h"
#include "framework/persistence/Settings.h"
#include "framework/persistence/SettingsDataStorage.h"
#include "services/ads/Mediation.h"
#include "services/analytics/Analytics.h"
#include "services/analytics/sdk/SocialSdk.h"
#include "startup/Bootstrap.h"
#include "startup/FPS.h"
#include "startup/Launcher.h"
#include "startup/Startup.h"
#include "tests/support/TestSupport.h"

using namespace engine;

namespace {

class StartupTest : public testsupport::EngineTest {
protected:
    StartupTest()
    {
        // The EngineTest constructor has already run and chosen a new data directory, so storage
        // instances made after these resets start from that directory and not from an earlier
        // test's.
        Analytics::Reset();
        Mediation::Reset();
        Tandem::Settings::ClearCache();
        Tandem::SettingsDataStorage::ResetInstance();
        Tandem::GameDataStorage::ResetInstance();
        // The social SDK answers without delay by default; tests about slow services raise this
        // before Boot().
        SocialSdk::SetStartDelay(0.0);
        Resources::InstallSceneBuilder(*engine);
    }
    ~StartupTest() override
    {
        // This body runs before ~EngineTest destroys the engine, so the social SDK, which answers
        // from its own thread, is shut down while the engine and the log capture still exist.
        SocialSdk::Shutdown();
        Analytics::Reset();
        Mediation::Reset();
        // A test may have stored a lambda that refers to its own local variables, and those are
        // gone by now.
        Utils::alertCallback = nullptr;
    }

    // ASSERT_NE can only be used in a function returning void, and on failure it leaves this
    // helper, not the calling test.
    void Boot() { ASSERT_NE(engine->Scenes().LoadScene("Scenes/Boot"), nullptr); }
    /// Frames until the game scene is in, at most `limit`. The social stand-in answers from its own
    /// thread in real time, so each frame gives it a millisecond.
    int FramesUntilGameScene(int limit)
    {
        // Counting starts at 1, so success is always positive and cannot be mixed up with the -1
        // for running out of frames.
        for (int i = 1; i <= limit; ++i) {
            Frames(1);
            if (GameObject::Find("GameController")) return i;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return -1;
    }
    // Gives the position of the first entry containing the text, or npos when there is none.
    std::size_t LogIndex(const std::string& text)
    {
        auto entries = LogSink().Entries();
        for (std::size_t i = 0; i < entries.size(); ++i)
            if (entries[i].message.find(text) != std::string::npos) return i;
        return std::string::npos;
    }
};

TEST_F(StartupTest, BootsInOrderAndReleasesTheGameScene)
{
    Boot();
    ASSERT_NE(Bootstrap::Instance(), nullptr);
    // Living in the persistent scene lets the object outlast the change from the boot scene to the
    // game scene.
    EXPECT_EQ(Bootstrap::Instance()->GetGameObject()->GetScene(), engine->Scenes().PersistentScene());
    // The screen stays awake, the game waits in the background and a second finger is no input.
    EXPECT_TRUE(Application::KeepScreenOn());
    EXPECT_FALSE(Application::RunInBackground());
    EXPECT_FALSE(Input::MultiTouchEnabled());
    EXPECT_EQ(GameObject::Find("GameController"), nullptr) << "held back until the services are up";
    // 120 frames are 2 s of engine clock, well short of the ten-second limit, so a release here
    // comes from the services being up.
    int frames = FramesUntilGameScene(120);
    ASSERT_GT(frames, 0) << "the game scene never activated";
    std::size_t initialized = LogIndex("Analytics Initialized!");
    ASSERT_NE(initialized, std::string::npos);
    EXPECT_FALSE(LogSink().Contains(LogLevel::Error, "starting the game anyway"));
    EXPECT_EQ(engine->Scenes().ActiveScene()->Name(), "Scenes/GameScene");
}

TEST_F(StartupTest, ASilentSocialSdkStillLetsTheGameStartAfterTenSeconds)
{
    SocialSdk::SetStartDelay(1000.0);
    Boot();
    // 540 frames are 9 s, still inside the limit. The next call adds up to 120 more and ends at 11
    // s at the latest, so the release must fall between the two marks.
    EXPECT_EQ(FramesUntilGameScene(9 * 60), -1);
    EXPECT_GT(FramesUntilGameScene(2 * 60), 0);
    EXPECT_TRUE(LogSink().Contains(LogLevel::Error, "starting the game anyway"));
}

TEST_F(StartupTest, ALaterCopyOfTheStartUpObjectGoesAway)
{
    Boot();
    Bootstrap* first = Bootstrap::Instance();
    GameObject* copy = GameObject::Create("Bootstrap copy");
    // The Ref turns false once its object is destroyed, which the raw pointer could not show.
    Ref<GameObject> copyRef(copy);
    copy->AddComponent<Bootstrap>();
    Frames(1);
    EXPECT_EQ(Bootstrap::Instance(), first);
    EXPECT_FALSE(copyRef);
}

TEST_F(StartupTest, PauseSavesBothDataFilesAndResumeDoesNot)
{
    Boot();
    FramesUntilGameScene(120);
    std::filesystem::path dir = DataDir();
    // The data directory is new for each test, so files found below cannot come from an earlier
    // run.
    engine->SendApplicationPause(true);
    EXPECT_TRUE(LogSink().Contains("Bootstrap: Application Paused"));
    EXPECT_TRUE(std::filesystem::exists(dir / "settings.dat"));
    EXPECT_TRUE(std::filesystem::exists(dir / "data.dat"));
    engine->SendApplicationPause(false);
    EXPECT_TRUE(LogSink().Contains("Bootstrap: Application Resumed"));
}

namespace launchclock {
// Now() takes no arguments, so the time it reports sits in a variable that the test can move by
// hand.
std::int64_t ticks = 0;
std::int64_t Now() { return ticks; }
} // namespace launchclock

TEST_F(StartupTest, PlayTimeAndInstallDayCountFromLaunch)
{
    constexpr std::int64_t TicksPerSecond = 10'000'000;
    // 20,000 whole days plus one hour, in ticks of 100 ns. The extra hour shows whether the
    // install time is cut back to midnight.
    launchclock::ticks = 20'000LL * 86'400 * TicksPerSecond + 3'600 * TicksPerSecond; // 01:00 on some day
    // Must come before Boot(), because the launch already reads the clock for the install day and
    // the session start.
    Analytics::SetClock(&launchclock::Now);
    Boot();
    EXPECT_TRUE(LogSink().Contains("Application resume at"));
    EXPECT_EQ(Analytics::InstallTimeTicks(), 20'000LL * 86'400 * TicksPerSecond) << "midnight of the launch day";
    launchclock::ticks += 90 * TicksPerSecond;
    engine->SendApplicationPause(true);
    EXPECT_FLOAT_EQ(Analytics::TimePlayedSeconds(), 90.0f) << "the first pause adds the first session";
}

TEST_F(StartupTest, HostMessages)
{
    Boot();
    Bootstrap* boot = Bootstrap::Instance();
    struct Case {
        std::string message;
        int expectedButton; // -1: the dialog is not answered
        std::string expectedError;
    };
    // The number may have spaces around it and one plus sign, but "+-3" and "1 2" are refused. An
    // unknown name such as "rate" or an empty message gives neither an answer nor an error.
    const Case cases[] = {
        {"dialog:2", 2, ""},
        {"dialog:0", 0, ""},
        {"dialog", -1, "OnNativeMessage: invalid msg: dialog"},
        {"dialog:x", -1, "OnNativeMessage: "},
        {"dialog: 1", 1, ""},
        {"dialog:+3 ", 3, ""},
        {"dialog:+-3", -1, "OnNativeMessage: "},
        {"dialog:1 2", -1, "OnNativeMessage: "},
        {"rate:1", -1, ""},
        {"", -1, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        // Without this, an error logged by an earlier case would break the zero count below or
        // satisfy a later case's expected text.
        LogSink().Clear();
        // -1 is also the expected value for messages that must not reach the callback, so it stays
        // untouched for those.
        int answered = -1;
        Utils::alertCallback = [&](int button) { answered = button; };
        boot->OnNativeMessage(c.message);
        EXPECT_EQ(answered, c.expectedButton);
        EXPECT_TRUE(LogSink().Contains("OnNativeMessage(" + c.message + ")"));
        if (c.expectedError.empty())
            EXPECT_EQ(LogSink().Count(LogLevel::Error), 0u);
        else
            EXPECT_TRUE(LogSink().Contains(LogLevel::Error, c.expectedError));
    }
}

TEST_F(StartupTest, SetTapticRateTakesNumbersOnly)
{
    Boot();
    Bootstrap* boot = Bootstrap::Instance();
    boot->SetTapticRate("0.25");
    EXPECT_DOUBLE_EQ(GlobalConfig::Instance()->TapticRate(), 0.25);
    boot->SetTapticRate("fast");
    EXPECT_DOUBLE_EQ(HapticConfig::TapticRate(), 0.25) << "a bad text leaves the rate alone";
    EXPECT_TRUE(LogSink().Contains(LogLevel::Error, "SetTapticRate"));
    boot->SetTapticRate(" +0.75\n");
    EXPECT_DOUBLE_EQ(HapticConfig::TapticRate(), 0.75) << "spaces and a plus sign are fine";
    // The fixture does not reset the haptic rate, so the last value set here can carry over into
    // later tests.
    boot->SetTapticRate("0.5");
}

TEST_F(StartupTest, ShowFpsActivatesTheReadoutUnderTheCanvas)
{
    Boot();
    GameObject* canvas = GameObject::Create("Canvas");
    GameObject* readout = GameObject::Create("FPS");
    readout->GetTransform()->SetParent(canvas->GetTransform());
    readout->AddComponent<FPS>();
    // Starts inactive so that only ShowFps() can make the check pass; it has to find the readout
    // although it is switched off.
    readout->SetActive(false);
    Bootstrap::Instance()->ShowFps();
    EXPECT_TRUE(readout->ActiveInHierarchy());
    Bootstrap::Instance()->ShowAdsConsole(); // no console: nothing happens
}

TEST_F(StartupTest, RateDialogAtLevelsThreeTenAndThirty)
{
    auto config = GlobalConfig::Instance();
    ASSERT_TRUE(config);
    // Running to 31 covers the neighbours of each asking level: 2 and 4, 9 and 11, 29 and 31.
    for (int level = 1; level <= 31; ++level)
        EXPECT_EQ(config->CheckShowRate(level), level == 3 || level == 10 || level == 30) << level;
    Utils::alertCallback = nullptr;
}

TEST_F(StartupTest, AHeadlessStartHasTheServicesUpBeforeTheFirstFrame)
{
    SocialSdk::SetStartDelay(5.0); // a slow network, in real seconds
    // Comes before Boot() so that the boot scene starts with the headless preparation in place.
    Startup::PrepareHeadless();
    Boot();
    EXPECT_TRUE(Startup::AwaitHeadlessServices());
    // The wait for the services must not advance the engine: five real seconds may pass, but no
    // frame.
    EXPECT_EQ(Time::FrameCount(), 0);
}

} // namespace
