/*
 * Drives the debug panel as a tester would: taps on a hidden opener bring it up, and its buttons
 * then change the shared configuration, the traffic and the HUD. The fixture builds both parts
 * from one template and answers the debug flag itself, so a case decides whether the opener may
 * work. Since the configuration and the flag query are shared by the whole process, the fixture
 * saves the first and resets both when a case ends. The cases read results from labels, from the
 * configuration and from the log.
 */
#include <gtest/gtest.h>

#include "bridge/config/GlobalConfig.h"
#include "engine/core/GameObject.h"
#include "engine/resources/Instantiate.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "framework/persistence/Settings.h"
#include "game/ui/BackdoorButton.h"
#include "game/ui/DebugUI.h"
#include "game/ui/GameUI.h"
#include "game/vehicles/SpawnConfig.h"
#include "tests/support/TestSupport.h"

namespace {

/// The debug panel from its template: the hidden opener and the panel behind it.
class DebugPanelTest : public testsupport::EngineTest {
protected:
    DebugPanelTest()
    {
        config = GlobalConfig::Instance();
        // A copy by value of the shared configuration; the destructor writes it back into the same
        // instance, so holders of the pointer see the old values again.
        saved = *config;
        auto* canvas = engine::RectTransform::Create("UI");
        canvas->GetGameObject()->AddComponent<engine::Canvas>();
        engine::GameObject* root = engine::Instantiate("Templates/UI/DebugPanel", canvas->GetTransform());
        backdoor = root->GetComponentInChildren<Corvid::BackdoorButton>(true);
        // The panel starts closed, so the search is told to take in inactive objects; the cases
        // check both pointers before they rely on taps.
        panel = root->GetComponentInChildren<DebugUI>(true);
        Frames(1);
    }
    ~DebugPanelTest() override
    {
        *config = saved;
        // The query is static, and the last lambda set would go on answering in later tests.
        Tandem::Settings::SetFlagQuery(nullptr);
    }

    void DebugFlag(bool on)
    {
        // Captured by value, because the query is called long after this function has returned.
        // Keys other than DEBUG_TOOL read as 0.
        Tandem::Settings::SetFlagQuery([on](const std::string& key) { return on && key == "DEBUG_TOOL" ? 1 : 0; });
    }
    /// Taps the opener `count` times, a frame apart.
    void Tap(int count)
    {
        for (int i = 0; i < count; ++i) {
            backdoor->OnClicked();
            Frames(1);
        }
    }
    bool PanelOpen() const { return panel->GetGameObject()->ActiveSelf(); }
    std::string Label(const engine::Ref<Corvid::TextSetter>& setter) { return setter->text()->GetText(); }

    std::shared_ptr<GlobalConfig> config;
    GlobalConfig saved;
    Corvid::BackdoorButton* backdoor = nullptr;
    DebugUI* panel = nullptr;
};

TEST_F(DebugPanelTest, SevenQuickTapsOpenThePanelOnlyWithTheDebugFlag)
{
    ASSERT_NE(backdoor, nullptr);
    ASSERT_NE(panel, nullptr);
    EXPECT_FALSE(PanelOpen());

    DebugFlag(false);
    Tap(7);
    EXPECT_FALSE(PanelOpen());
    // The seventh tap ends the series whether or not the panel may open, so taps made without the
    // flag cannot count towards a later series.
    EXPECT_EQ(backdoor->clickCounter, 0) << "the count restarts all the same";

    DebugFlag(true);
    // Six taps, then a pause that is too long: the next tap counts as 1, not 7. Six more complete
    // a new series of seven.
    Tap(6);
    Seconds(0.3); // too long a pause: the series starts again
    Tap(1);
    EXPECT_EQ(backdoor->clickCounter, 1);
    EXPECT_FALSE(PanelOpen());
    Tap(6);
    EXPECT_TRUE(PanelOpen());

    panel->OnClosePressed();
    EXPECT_FALSE(PanelOpen());
}

// Players count levels from 1 and the code from 0, so "3" gives 2. White space around the number
// and one leading sign are accepted; text that is no whole number, is below 1 or does not fit an
// int gives 0, the first level. The largest int still passes: 2147483647 gives 2147483646.
TEST(DebugPanel, ATypedLevelNumberIsReadWithWhiteSpaceAndASign)
{
    struct Case {
        const char* typed;
        int index;
    };
    for (const Case c : {Case{"3", 2}, Case{" 3", 2}, Case{"+3", 2}, Case{"3 \t", 2}, Case{"\n12\r", 11},
                         Case{"3abc", 0}, Case{"3.0", 0}, Case{"", 0}, Case{" ", 0}, Case{"0", 0}, Case{"-4", 0},
                         Case{"+-3", 0}, Case{"- 3", 0}, Case{"99999999999", 0}, Case{"2147483647", 2147483646}})
        EXPECT_EQ(DebugUI::LevelIndexOf(c.typed), c.index) << '"' << c.typed << '"';
}

TEST_F(DebugPanelTest, SwitchesCycleAndShowTheirValue)
{
    // Each switch steps on from the current value, so the starting values are fixed here. Camera
    // labels count from 1: from index 0 the first press shows CAMERA 2, and the next wraps round
    // to CAMERA 1.
    config->focusCameraIndex = 0;
    config->mapTheme = MapTheme::Forest;
    config->myCarColorType = GlobalConfig::MyCarColorType::Single;
    panel->GetGameObject()->SetActive(true);
    Frames(1);

    const char* cameras[] = {"CAMERA 2", "CAMERA 1", "CAMERA 2"};
    for (const char* shown : cameras) {
        panel->SwitchCamera();
        EXPECT_EQ(Label(panel->camButtonText), shown);
    }
    // Three presses from Forest pass through each theme in the cycle and come back to the start.
    const char* themes[] = {"THEME: Empty", "THEME: City", "THEME: Forest"};
    for (const char* shown : themes) {
        panel->SwitchMapTheme();
        EXPECT_EQ(Label(panel->themeButtonText), shown);
    }
    panel->SwitchColorType();
    EXPECT_EQ(config->myCarColorType, GlobalConfig::MyCarColorType::Multi);
    EXPECT_EQ(Label(panel->colorModeText), "COLOR: Multi");
    EXPECT_TRUE(LogSink().Contains("Backdoor - switch car color type to: Multi"));
    panel->SwitchColorType();
    EXPECT_EQ(Label(panel->colorModeText), "COLOR: Single");
}

TEST_F(DebugPanelTest, TrafficSpeedShiftsEveryConfiguration)
{
    panel->GetGameObject()->SetActive(true);
    Frames(1);
    panel->spawnConfigs.clear();
    panel->ShiftEnemySpd(1.0f);
    EXPECT_EQ(Label(panel->enemySpdText), "-1") << "no configurations: nothing to show or change";

    auto first = std::make_shared<SpawnConfig>();
    auto second = std::make_shared<SpawnConfig>();
    first->speed = {5.0f, 10.0f};
    second->speed = {2.0f, 3.0f};
    // The panel shares these objects with the test, so the shift can be read back through first
    // and second.
    panel->spawnConfigs = {first, second};
    // Both ends of a range move by the same amount: 5 to 10 becomes 6.5 to 11.5. The label shows
    // the lower end of the first configuration, hence 6.5.
    panel->ShiftEnemySpd(1.5f);
    EXPECT_FLOAT_EQ(first->speed.a, 6.5f);
    EXPECT_FLOAT_EQ(first->speed.b, 11.5f);
    EXPECT_FLOAT_EQ(second->speed.a, 3.5f);
    EXPECT_FLOAT_EQ(second->speed.b, 4.5f);
    EXPECT_EQ(Label(panel->enemySpdText), "6.5");
}

// The HUD is on a canvas of its own and is never handed to the panel, so the toggle has to find
// the meter by itself, and find it again once it is hidden.
TEST_F(DebugPanelTest, MeterToggleHidesAndShowsTheHudMeter)
{
    auto* canvas = engine::RectTransform::Create("HUDCanvas");
    canvas->GetGameObject()->AddComponent<engine::Canvas>();
    GameUI* hud = engine::Instantiate("Templates/UI/HUD", canvas->GetTransform())->GetComponent<GameUI>();
    engine::GameObject* meter = hud->powerupBar->GetGameObject();
    ASSERT_TRUE(meter->ActiveSelf());
    panel->ToggleFever();
    EXPECT_FALSE(meter->ActiveSelf());
    panel->ToggleFever();
    EXPECT_TRUE(meter->ActiveSelf());
}

} // namespace
