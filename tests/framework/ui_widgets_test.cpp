/*
 * Drives small UI widgets by hand and checks them frame by frame: tabs, a scaling button, pulser,
 * spinner and tilter, a snapping scroll view and a transition overlay. Each test adds the
 * component to a fresh object, sends it pointer calls or injected fingers where it needs them, and
 * runs a set number of 1/60 s frames before reading the transform or state. The frame counts
 * follow from the widgets' durations and speeds, so a change to those defaults calls for new
 * counts here. Several widgets are also disabled midway, to show that they put the resting pose
 * back.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/input/InputSystem.h"
#include "engine/math/Quaternion.h"
#include "engine/render/Screen.h"
#include "engine/time/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "framework/ui/FadeWipeOverlay.h"
#include "framework/ui/Popup.h"
#include "framework/ui/Pulser.h"
#include "framework/ui/ScaleButton.h"
#include "framework/ui/ScrollRectSnapper.h"
#include "framework/ui/Spinner.h"
#include "framework/ui/Tilter.h"
#include "framework/ui/UITab.h"
#include "framework/ui/UITabButton.h"
#include "framework/ui/UITabGroup.h"
#include "tests/support/TestSupport.h"

namespace {

using engine::GameObject;
using engine::Vector3;

class WidgetsTest : public testsupport::EngineTest {};

TEST_F(WidgetsTest, TabsShowOneAtATimeAndAStrangerHidesThemAll)
{
    GameObject* root = GameObject::Create("Tabs");
    // Kept inactive until Reset has paired the buttons with the tabs, so the group starts with its
    // pairs complete.
    root->SetActive(false);
    auto* group = root->AddComponent<Corvid::UITabGroup>();
    std::vector<Corvid::UITab*> tabs;
    std::vector<Corvid::UITabButton*> buttons;
    for (int i = 0; i < 3; ++i) {
        GameObject* button = GameObject::Create("Button" + std::to_string(i));
        button->GetTransform()->SetParent(root->GetTransform());
        buttons.push_back(button->AddComponent<Corvid::UITabButton>());
        GameObject* tab = GameObject::Create("Tab" + std::to_string(i));
        tab->GetTransform()->SetParent(root->GetTransform());
        tabs.push_back(tab->AddComponent<Corvid::UITab>());
    }
    // Collects the pairs from the children: three buttons and three tabs give three pairs, and the
    // third button opens the third tab.
    group->Reset();
    ASSERT_EQ(group->tabPairs.size(), 3u);
    root->SetActive(true);
    Frames(1); // started: the first tab
    EXPECT_TRUE(tabs[0]->GetGameObject()->ActiveSelf());
    EXPECT_FALSE(tabs[1]->GetGameObject()->ActiveSelf());
    buttons[2]->OnPressed();
    EXPECT_EQ(group->activeTab.Get(), tabs[2]);
    EXPECT_FALSE(tabs[0]->GetGameObject()->ActiveSelf());
    EXPECT_TRUE(tabs[2]->GetGameObject()->ActiveSelf());
    auto* stranger = GameObject::Create("Stranger")->AddComponent<Corvid::UITab>();
    // This tab belongs to none of the pairs, so no tab of the group matches it and all three are
    // switched off.
    group->SwitchTab(stranger);
    for (auto* tab : tabs) EXPECT_FALSE(tab->GetGameObject()->ActiveSelf());
}

TEST_F(WidgetsTest, AQuickTapShrinksFullyThenReturnsAndADisabledButtonDoesNothing)
{
    auto* button = GameObject::Create("Button")->AddComponent<Corvid::ScaleButton>();
    int clicks = 0;
    button->onClick.AddListener([&] { ++clicks; });
    engine::PointerEvent event;
    button->OnPointerDown(event);
    // Released after a single frame, long before the shrink is done; the shrink must still run to
    // its end before the return starts.
    Frames(1);
    button->OnPointerUp(event);
    button->OnPointerClick(event);
    EXPECT_EQ(clicks, 1);
    Frames(7); // past the 0.1 s shrink
    // Eight frames, about 0.13 s, have passed since the press. The return may already have begun,
    // hence the wide tolerance.
    EXPECT_NEAR(button->GetTransform()->LocalScale().x, 0.8f, 0.05f);
    Frames(12);
    EXPECT_EQ(button->GetTransform()->LocalScale(), Vector3::One());

    // A disabled button ignores both the press and the click: the count stays at 1 and the scale
    // is untouched.
    button->SetInteractable(false);
    button->OnPointerDown(event);
    button->OnPointerClick(event);
    Frames(10);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(button->GetTransform()->LocalScale(), Vector3::One());
}

TEST_F(WidgetsTest, ALongPressHoldsTheSmallSizeAndAPressDuringTheReturnShrinksAgain)
{
    auto* button = GameObject::Create("Button")->AddComponent<Corvid::ScaleButton>();
    engine::InputSystem* input = engine::InputSystem::Current();
    engine::PointerEvent event;
    // The pointer calls below are made by hand, so a finger is injected as well to let the input
    // system see the same press.
    input->InjectFingerDown(0, {10, 10});
    Frames(1);
    button->OnPointerDown(event);
    Frames(30); // half a second held
    EXPECT_FLOAT_EQ(button->GetTransform()->LocalScale().x, 0.8f);
    // The shrink is over, so the flag is down again even though the finger still holds the button.
    EXPECT_FALSE(button->GoingDown);
    EXPECT_FALSE(button->ScaleRoutine.IsRunning()) << "nothing runs while it is held";
    button->OnPointerUp(event);
    input->InjectFingerUp(0);
    // Three frames are 0.05 s, which lands in the middle of the return, between 0.8 and 1.
    Frames(3); // on its way back
    const float returning = button->GetTransform()->LocalScale().x;
    EXPECT_GT(returning, 0.8f);
    EXPECT_LT(returning, 1.0f);
    EXPECT_TRUE(button->GoingUp);

    input->InjectFingerDown(0, {10, 10});
    // No frame runs before the next check, so the press itself has to stop the return.
    button->OnPointerDown(event);
    EXPECT_FALSE(button->GoingUp) << "the new press cancels the return";
    Frames(30);
    EXPECT_FLOAT_EQ(button->GetTransform()->LocalScale().x, 0.8f) << "held again";
    button->OnPointerUp(event);
    input->InjectFingerUp(0);
    Frames(12);
    // The second return ends at full size, so the interrupted first one left no smaller scale
    // behind as the resting size.
    EXPECT_FLOAT_EQ(button->GetTransform()->LocalScale().x, 1.0f);
    EXPECT_FALSE(button->GoingUp);
}

/// A popup that gives its widgets real time, as one that holds the game still does.
class RealTimePopup : public Tandem::Popup {
public:
    // Unscaled time keeps running at time scale 0, so widgets that take their step from this popup
    // keep moving.
    float WidgetDeltaTime() const override { return engine::Time::UnscaledDeltaTime(); }
};

TEST_F(WidgetsTest, AButtonRunsOnTheFrameTimeOfThePopupItSitsOn)
{
    GameObject* panel = GameObject::Create("Panel");
    panel->AddComponent<RealTimePopup>();
    GameObject* onPanel = GameObject::Create("OnPanel");
    onPanel->GetTransform()->SetParent(panel->GetTransform());
    GameObject* plainPanel = GameObject::Create("PlainPanel");
    plainPanel->AddComponent<Tandem::Popup>();
    GameObject* onPlainPanel = GameObject::Create("OnPlainPanel");
    onPlainPanel->GetTransform()->SetParent(plainPanel->GetTransform());
    struct Case {
        GameObject* object;
        bool moves; // at time scale 0
    };
    // Stops scaled time. Only the button under RealTimePopup still moves; one under a plain Popup
    // and one under no popup at all both stand still.
    engine::Time::SetTimeScale(0.0f);
    for (const Case c : {Case{onPanel, true}, Case{onPlainPanel, false}, Case{GameObject::Create("Alone"), false}}) {
        // Added once the object already hangs under its panel, so the popup above it can be found.
        auto* button = c.object->AddComponent<Corvid::ScaleButton>();
        engine::PointerEvent event;
        button->OnPointerDown(event);
        Frames(10);
        EXPECT_EQ(button->GetTransform()->LocalScale().x < 1.0f, c.moves) << c.object->Name();
        // Ten frames outlast the 0.1 s shrink, so a button that moves has finished going down,
        // while a stopped one is still waiting to.
        EXPECT_EQ(button->GoingDown, !c.moves) << c.object->Name();
    }
    // Put back for later tests. EXPECT does not end the test, so this line is reached even after a
    // failed case.
    engine::Time::SetTimeScale(1.0f);
}

TEST_F(WidgetsTest, APulserSwingsAndRestoresItsRestingScale)
{
    auto* pulser = GameObject::Create("Pulse")->AddComponent<Corvid::Pulser>();
    Frames(24); // 0.4 s: the top of the swing
    EXPECT_NEAR(pulser->GetTransform()->LocalScale().x, 1.06f, 0.01f);
    // Disabled near the top of the swing, where a missing reset would leave the scale at about
    // 1.06.
    pulser->SetEnabled(false);
    EXPECT_EQ(pulser->GetTransform()->LocalScale(), Vector3::One());
}

TEST_F(WidgetsTest, ASpinnerTurnsAboutItsAxisInItsOwnOrTheWorldsAxes)
{
    using engine::Quaternion;
    GameObject* parent = GameObject::Create("Parent");
    // A turned parent makes the object's own axes differ from the world's; without it both spaces
    // would give the same result.
    parent->GetTransform()->SetRotation(Quaternion::Euler(0, 90, 0));
    const Vector3 axis{1, 1, 0}; // off the coordinate axes
    for (const engine::Space space : {engine::Space::Self, engine::Space::World}) {
        GameObject* object = GameObject::Create("Spun");
        // With false the local pose is kept, so the object takes on the parent's 90 degree turn as
        // its resting rotation.
        object->GetTransform()->SetParent(parent->GetTransform(), false);
        const Quaternion rest = object->GetTransform()->Rotation();
        auto* spinner = object->AddComponent<Corvid::Spinner>();
        spinner->axis = axis;
        spinner->space = space;
        Frames(30); // 30 updates of 1/60 s at 90 degrees a second
        // 30 frames x 1/60 s x 90 degrees a second = 45 degrees.
        const Quaternion turn = Quaternion::AngleAxis(45.0f, axis);
        // Multiplying on the right turns about the object's own axes, on the left about the
        // world's.
        const Quaternion expected = space == engine::Space::Self ? rest * turn : turn * rest;
        // Compares by angle, because a quaternion and its negative stand for the same rotation.
        EXPECT_LT(Quaternion::Angle(object->GetTransform()->Rotation(), expected), 0.05f)
            << (space == engine::Space::Self ? "own axes" : "world axes");
        spinner->SetEnabled(false);
        EXPECT_LT(Quaternion::Angle(object->GetTransform()->Rotation(), rest), 0.01f) << "back at rest";
    }
}

TEST_F(WidgetsTest, ATilterSwingsAboutItsRestingAnglesAndGoesBackToThem)
{
    auto* tilter = GameObject::Create("Tilt")->AddComponent<Corvid::Tilter>();
    tilter->GetTransform()->SetLocalEulerAngles({0, 0, 20});
    // Takes the angles just set as the new resting pose; the swing is then 20 plus or minus 10
    // degrees.
    tilter->Refresh();
    // The first update is at t = 0, so the 181st is at 180 / 60 = 3 s. At 30 degrees of phase a
    // second that gives 20 + 10 x sin(90 degrees) = 30.
    Frames(181); // the update at t = 3 s: sin(90 degrees), the top of the swing
    EXPECT_NEAR(tilter->GetTransform()->LocalEulerAngles().z, 30.0f, 0.01f);
    Frames(180); // t = 6 s: back through the middle
    EXPECT_NEAR(tilter->GetTransform()->LocalEulerAngles().z, 20.0f, 0.01f);
    Frames(180); // t = 9 s: the bottom
    EXPECT_NEAR(tilter->GetTransform()->LocalEulerAngles().z, 10.0f, 0.01f);
    // Disabled at the bottom of the swing, so 20 can only come from restoring the resting angles.
    tilter->SetEnabled(false);
    EXPECT_NEAR(tilter->GetTransform()->LocalEulerAngles().z, 20.0f, 0.001f);
}

/// A 400 x 400 scroll view in the middle of the 1080 x 1920 screen over content 1200 x 1200.
class SnapperTest : public testsupport::EngineTest {
protected:
    SnapperTest()
    {
        engine::Screen::SetSize(1080, 1920);
        auto* canvas = engine::RectTransform::Create("UI");
        canvas->GetGameObject()->AddComponent<engine::Canvas>();
        auto* view = engine::RectTransform::Create("View", canvas);
        view->SetSizeDelta({400, 400});
        // Inactive until the content and the snap count are set, so both components wake fully
        // configured.
        view->GetGameObject()->SetActive(false);
        scroll = view->GetGameObject()->AddComponent<engine::ScrollRect>();
        auto* content = engine::RectTransform::Create("Content", view);
        content->SetSizeDelta({1200, 1200});
        scroll->SetContent(content);
        snapper = view->GetGameObject()->AddComponent<Corvid::ScrollRectSnapper>();
        // Three points spread evenly over the normalized range: 0, 0.5 and 1.
        snapper->snapCount = 3;
        view->GetGameObject()->SetActive(true);
    }
    engine::ScrollRect* scroll = nullptr;
    Corvid::ScrollRectSnapper* snapper = nullptr;
};

TEST_F(SnapperTest, SettlesOnTheNearestOfItsPointsOnceTheFingerLetsGo)
{
    snapper->horizontal = true;
    struct Case {
        float from, to;
    };
    // The borders between the points lie at 0.25 and 0.75, and the cases sit just to either side
    // of them: 0.2 goes to 0, but 0.3 goes to 0.5.
    for (const Case c : {Case{0.2f, 0.0f}, Case{0.3f, 0.5f}, Case{0.7f, 0.5f}, Case{0.8f, 1.0f}}) {
        scroll->SetNormalizedPosition({c.from, 0.5f});
        Frames(1);
        EXPECT_TRUE(snapper->Snapping());
        Frames(30);
        EXPECT_NEAR(scroll->NormalizedPosition().x, c.to, 0.001f) << c.from;
        EXPECT_NEAR(scroll->NormalizedPosition().y, 0.5f, 0.001f) << "an axis that does not snap stays";
    }
    // Held inside the view: it stays where the finger put it; outside it snaps.
    engine::InputSystem* input = engine::InputSystem::Current();
    // The centre of the screen. The view covers x from 340 to 740 and y from 760 to 1160, so this
    // finger is inside it and holds off the snap.
    input->InjectFingerDown(0, {540, 960});
    scroll->SetNormalizedPosition({0.3f, 0.5f});
    Frames(10);
    EXPECT_FALSE(snapper->Snapping());
    EXPECT_NEAR(scroll->NormalizedPosition().x, 0.3f, 0.001f);
    // The finger is still down but now outside the view, so it no longer counts as holding the
    // content.
    input->InjectFingerMove(0, {20, 20});
    Frames(30);
    EXPECT_NEAR(scroll->NormalizedPosition().x, 0.5f, 0.001f);
    input->InjectFingerUp(0);
    // No finger is down any more, so without this flag the position would move from 0.3 to 0.5.
    snapper->tempDisable = true;
    scroll->SetNormalizedPosition({0.3f, 0.5f});
    Frames(10);
    EXPECT_NEAR(scroll->NormalizedPosition().x, 0.3f, 0.001f) << "suspended";
}

TEST_F(SnapperTest, BothAxesMoveTogetherAtMostOneStepAFrame)
{
    snapper->horizontal = true;
    snapper->vertical = true;
    // Both axes have 0.2 to go, so a straight path changes them by equal amounts and the ratio
    // checked below is 1.
    scroll->SetNormalizedPosition({0.3f, 0.2f}); // towards (0.5, 0)
    Frames(1);
    const engine::Vector2 before = scroll->NormalizedPosition();
    Frames(1);
    const engine::Vector2 after = scroll->NormalizedPosition();
    // The step is measured along the diagonal. Moving each axis by the full speed on its own would
    // make it about 1.41 times too long.
    EXPECT_NEAR(engine::Vector2::Distance(before, after), snapper->SnapSpeed(), 0.001f);
    EXPECT_NEAR((after.x - before.x) / (before.y - after.y), 1.0f, 0.01f) << "along the line to the target";
    Frames(30);
    EXPECT_NEAR(scroll->NormalizedPosition().x, 0.5f, 0.001f);
    EXPECT_NEAR(scroll->NormalizedPosition().y, 0.0f, 0.001f);
}

TEST_F(WidgetsTest, OneOverlayTransitionsAtATime)
{
    GameObject* holder = GameObject::Create("Overlay");
    auto* overlay = holder->AddComponent<Corvid::FadeWipeOverlay>();
    // The first overlay registers itself as the current one and switches its object off until it
    // is needed.
    EXPECT_EQ(Corvid::TransitionOverlay::Current(), overlay);
    EXPECT_FALSE(holder->ActiveSelf());
    // A second overlay is reported in the log and does not take the first one's place.
    GameObject::Create("Second")->AddComponent<Corvid::FadeWipeOverlay>();
    EXPECT_TRUE(LogSink().Contains("There can only be one TransitionOverlay"));
    EXPECT_EQ(Corvid::TransitionOverlay::Current(), overlay);

    // Called while the holder is inactive; the transition has to count as running as soon as the
    // call returns.
    overlay->Transition(nullptr, 0.2f, 0.2f, 0.1f, 0.0f, true);
    EXPECT_TRUE(overlay->Transitioning());
    // No frame has passed, so the first transition is still running and this request is only
    // logged.
    overlay->Transition(nullptr, 0.2f, 0.2f, 0.0f, 0.0f, true);
    EXPECT_TRUE(LogSink().Contains("Already transitioning"));
    // Enough time for the first transition to finish, after which the holder is inactive again.
    Seconds(1);
    EXPECT_FALSE(overlay->Transitioning());
    EXPECT_FALSE(holder->ActiveSelf());
}

} // namespace
