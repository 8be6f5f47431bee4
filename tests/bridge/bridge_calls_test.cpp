/*
 * Checks the bridge's native-side calls against a recording host that notes each call as text and
 * replies from a table. The fixture installs that host, and the tests call the static bridge
 * classes, then compare the recorded lines, the returned values and the log. Because the bridge
 * keeps static state such as cached answers, the waiting dialog callback and vibration times,
 * tests rely on the scoped host to clear it. The last two tests need no host: they cover the JSON
 * text and the message receiver.
 */
#include <gtest/gtest.h>

#include "bridge/base/HapticConfig.h"
#include "bridge/host/HostMessages.h"
#include "bridge/native/Device.h"
#include "bridge/native/FileUtils.h"
#include "bridge/native/Utils.h"
#include "bridge/native/Vibrator.h"
#include "engine/log/Log.h"
#include "kit/time/TimeUtils.h"
#include "tests/bridge/bridge_host_cases.h"

using namespace bridgetest;

namespace {

// Ownership of the host goes to the scoped installer; the raw pointer is a view for setting
// answers and reading calls, valid while that installer lives.
class BridgeCallsTest : public ::testing::Test {
protected:
    BridgeCallsTest()
    {
        auto made = std::make_unique<RecordingHost>();
        host = made.get();
        scoped = std::make_unique<ScopedHost>(std::move(made));
    }
    // The haptic rate is static and is not part of ResetBridgeState, so a test that changes it
    // would otherwise affect later ones.
    ~BridgeCallsTest() override { HapticConfig::SetTapticRate(HapticConfig::DefaultTapticRate); }

    // Hands over the recorded lines and leaves the list empty, so each check covers just the calls
    // made since the previous take.
    std::vector<std::string> TakeCalls() { return std::exchange(host->calls, {}); }

    engine::ScopedLogCapture log;
    RecordingHost* host;
    std::unique_ptr<ScopedHost> scoped;
};

TEST_F(BridgeCallsTest, EveryOperationMakesItsHostCallAndReturnsTheAnswer)
{
    for (const BridgeCase& c : BridgeCases()) {
        SCOPED_TRACE(c.name);
        // Without this, cached directories or a recent vibration time would suppress the host call
        // that a later case expects.
        ResetBridgeState();
        host->answers.clear();
        if (!c.answerFor.empty()) host->answers[c.answerFor] = c.answer;
        EXPECT_EQ(c.run(), c.result);
        EXPECT_EQ(TakeCalls(), c.calls);
    }
    EXPECT_EQ(log->Count(engine::LogLevel::Error), 0u);
}

TEST_F(BridgeCallsTest, AFailingHostCallIsLoggedAndAnswersTheEmptyResult)
{
    host->answers = {{"Utils.getAppVersionName", "1.2.3"}, {"Utils.getAppVersionCode", "7"}};
    // Each name fails once, because the recording host removes it as it throws. The answers are
    // set as well, so an empty result here can come from the failure alone.
    host->failing = {"Utils.getAppVersionName", "Utils.getAppVersionCode", "Utils.isAppInstalled", "Utils.showToast"};
    EXPECT_EQ(Utils::GetAppVersionName(), "");
    EXPECT_EQ(Utils::GetAppVersionCode(), 0);
    EXPECT_FALSE(Utils::IsAppInstalled("com.quillfern.other"));
    Utils::ShowToast("hi");
    EXPECT_TRUE(log->Contains(engine::LogLevel::Error, "Utils.getAppVersionName failed: host refused"));
    EXPECT_EQ(log->Count(engine::LogLevel::Error), 4u);
    // The game goes on: the next call reaches the host.
    EXPECT_EQ(Utils::GetAppVersionName(), "1.2.3");
}

TEST_F(BridgeCallsTest, DeviceIsTabletAsksTheHostOnce)
{
    host->answers["Utils.isTablet"] = "true";
    EXPECT_TRUE(Device::IsTablet());
    // The changed answer shows that the second result comes from the cache: a new question would
    // give false.
    host->answers["Utils.isTablet"] = "false";
    EXPECT_TRUE(Device::IsTablet());
    EXPECT_EQ(TakeCalls(), (std::vector<std::string>{"Utils.isTablet()"}));
    EXPECT_TRUE(log->Contains("Device Detected: IsTablet ? True"));
}

TEST_F(BridgeCallsTest, DirectoriesAreAskedOnceButAnEmptyAnswerIsAskedAgain)
{
    EXPECT_EQ(FileUtils::GetDocumentDirectory(), "");
    host->answers["FileUtils.getDocumentDirectory"] = "/data/files";
    EXPECT_EQ(FileUtils::GetDocumentPath("data.dat"), "/data/files/data.dat");
    EXPECT_EQ(FileUtils::GetDocumentPath("settings.dat"), "/data/files/settings.dat");
    // Three lookups make two calls: the empty answer is not kept, the second lookup asks again and
    // stores the directory, and the third uses the stored one.
    EXPECT_EQ(TakeCalls().size(), 2u);
}

TEST_F(BridgeCallsTest, RateDialogOpensTheStoreOnlyForTheFirstButton)
{
    MessageRecorder messages;
    for (int button : {0, 1}) {
        SCOPED_TRACE(button);
        Utils::ShowRatePopup("Enjoy The Game?", "Please rate it", "OK", "Later");
        // The rate popup travels as an ordinary alert dialog whose third button is absent.
        EXPECT_EQ(TakeCalls(),
                  (std::vector<std::string>{
                      R"(Utils.showAlertDialog("Enjoy The Game?", "Please rate it", "OK", "Later", null))"}));
        // The answer goes the way of a real one: host message, receiver, then the waiting dialog
        // callback.
        HostMessages::SendDialogAnswer(button);
        std::vector<std::string> expected;
        if (button == 0) expected.push_back(R"(StoreUtils.openStore("com.quillfern.lanedash"))");
        EXPECT_EQ(TakeCalls(), expected);
        // The callback ran once: a late second answer finds no dialog.
        HostMessages::SendDialogAnswer(0);
        EXPECT_TRUE(TakeCalls().empty());
    }
    EXPECT_EQ(messages.messages.front(), "Bootstrap.OnNativeMessage(dialog:0)");
    EXPECT_EQ(log->Count(engine::LogLevel::Error), 0u);
}

TEST_F(BridgeCallsTest, ASecondDialogTakesOverTheWaitingCallback)
{
    std::vector<std::string> answered;
    Utils::ShowSystemAlert("First", "", "OK", std::nullopt, std::nullopt,
                           [&](int b) { answered.push_back("first " + std::to_string(b)); });
    Utils::ShowSystemAlert("Second", "", "OK", "No", std::nullopt,
                           [&](int b) { answered.push_back("second " + std::to_string(b)); });
    EXPECT_TRUE(log->Contains(engine::LogLevel::Error, "Alert callback is not null"));
    // The second callback has replaced the first. This click uses it up, so the click after it
    // finds nothing to run and the list holds one entry.
    Utils::OnNativeDialogClicked(1);
    Utils::OnNativeDialogClicked(0);
    EXPECT_EQ(answered, (std::vector<std::string>{"second 1"}));
}

TEST_F(BridgeCallsTest, ADialogCallbackMayShowTheNextDialog)
{
    std::vector<int> answered;
    Utils::ShowSystemAlert("First", "", "OK", std::nullopt, std::nullopt, [&](int b) {
        // The waiting slot has to be empty before the callback runs; otherwise the inner dialog
        // would log an error or lose its own callback. The inner answer is offset by 10, so button
        // 0 shows up as 10.
        answered.push_back(b);
        Utils::ShowSystemAlert("Second", "", "OK", std::nullopt, std::nullopt,
                               [&](int c) { answered.push_back(10 + c); });
    });
    Utils::OnNativeDialogClicked(0);
    Utils::OnNativeDialogClicked(0);
    EXPECT_EQ(answered, (std::vector<int>{0, 10}));
    EXPECT_EQ(log->Count(engine::LogLevel::Error), 0u);
}

TEST_F(BridgeCallsTest, PaintAndDropCubeAreRateLimitedEachOnItsOwn)
{
    // Counting also clears the record, so each expected number is for the calls since the last
    // count.
    auto vibrations = [&] { return TakeCalls().size(); };
    Vibrator::PaintCube();
    Vibrator::PaintCube();
    EXPECT_EQ(vibrations(), 1u) << "a second PaintCube at once is skipped";
    Vibrator::DropCube();
    EXPECT_EQ(vibrations(), 1u) << "DropCube has its own clock";

    // Moving the stored time back stands in for waiting, which keeps the test quick.
    Vibrator::lastPaintTs = TimeUtils::CurrentSeconds() - 0.3;
    Vibrator::PaintCube();
    EXPECT_EQ(vibrations(), 0u) << "0.3 s is within the default 0.5 s";
    Vibrator::lastPaintTs = TimeUtils::CurrentSeconds() - 0.6;
    Vibrator::PaintCube();
    EXPECT_EQ(vibrations(), 1u);

    HapticConfig::SetTapticRate(0.2);
    // With the rate at 0.2 s a gap of 0.3 s is enough, while the default 0.5 s would have blocked
    // it.
    Vibrator::lastDropTs = TimeUtils::CurrentSeconds() - 0.3;
    Vibrator::DropCube();
    EXPECT_EQ(vibrations(), 1u) << "the rate is read at each call";

    Vibrator::Pass();
    Vibrator::Pass();
    EXPECT_EQ(vibrations(), 2u) << "Pass is not rate-limited";
}

TEST_F(BridgeCallsTest, AClockSetBackDoesNotSilenceTheRateLimitedHaptics)
{
    double now = TimeUtils::CurrentSeconds();
    // The elapsed time comes out as -3600 s, below any rate, so a plain comparison would block
    // vibration for an hour.
    Vibrator::lastPaintTs = now + 3600.0; // stored before the device clock went back an hour
    Vibrator::PaintCube();
    EXPECT_EQ(TakeCalls().size(), 1u);
    // The future time must be replaced by the current one; the 60 s are slack for a slow run.
    EXPECT_LT(Vibrator::lastPaintTs, now + 60.0);
}

TEST(BridgeJsonTest, ToJsonStringEscapesKeysAndValues)
{
    struct Case {
        Utils::Properties data;
        std::string json;
    };
    // The pairs keep their given order and have spaces around the colon. Control characters with
    // no short escape become four-digit codes, and text outside ASCII stays as it is. The byte
    // 0xff is not valid UTF-8 and turns into the replacement character. Its literal is split
    // because the following b would otherwise be read as part of the hex escape.
    const std::vector<Case> cases = {
        {{}, "{}"},
        {{{"tag", "x"}, {"mode", "y"}}, R"({"tag" : "x", "mode" : "y"})"},
        {{{"say \"hi\"", "back\\slash"}}, R"({"say \"hi\"" : "back\\slash"})"},
        {{{"lines", "a\nb\tc\r"}}, R"({"lines" : "a\nb\tc\r"})"},
        {{{"control", std::string("\x01\x1f", 2)}}, R"({"control" : "\u0001\u001f"})"},
        {{{"empty", ""}}, R"({"empty" : ""})"},
        {{{"caf\u00e9", "\U0001F697"}}, "{\"caf\u00e9\" : \"\U0001F697\"}"},
        {{{"broken", "a\xff"
                     "b"}},
         "{\"broken\" : \"a\uFFFDb\"}"},
    };
    for (const Case& c : cases) EXPECT_EQ(Utils::ToJsonString(c.data), c.json);
}

TEST(BridgeHostMessagesTest, MessagesReachTheReceiverOrAreLoggedAndDropped)
{
    engine::ScopedLogCapture log;
    HostMessages::Send("Bootstrap", "ShowFps", "");
    EXPECT_TRUE(log->Contains(engine::LogLevel::Warning, "HostMessages: no receiver for Bootstrap.ShowFps()"));
    {
        // The inner scope matters: leaving it destroys the recorder, which takes its receiver out.
        MessageRecorder recorder;
        HostMessages::Send("Bootstrap", "SetTapticRate", "0.25");
        HostMessages::SendDialogAnswer(2);
        EXPECT_EQ(recorder.messages,
                  (std::vector<std::string>{"Bootstrap.SetTapticRate(0.25)", "Bootstrap.OnNativeMessage(dialog:2)"}));
    }
    HostMessages::SetReceiver(
        [](const std::string&, const std::string&, const std::string&) { throw std::runtime_error("bad handler"); });
    // The exception must stop inside Send and end up in the log instead of reaching the caller.
    HostMessages::Send("Bootstrap", "GodIt", "");
    EXPECT_TRUE(log->Contains(engine::LogLevel::Error, "HostMessages: Bootstrap.GodIt() failed: bad handler"));
    // The receiver is shared by the whole process, so it is removed for the tests that follow.
    HostMessages::SetReceiver(nullptr);
}

} // namespace
