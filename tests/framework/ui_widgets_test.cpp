#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/input/InputSystem.h"
#include "engine/time/Time.h"
#include "engine/ui/PointerEvents.h"
#include "framework/ui/FadeWipeOverlay.h"
#include "framework/ui/Popup.h"
#include "framework/ui/Pulser.h"
#include "framework/ui/ScaleButton.h"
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
    Frames(1);
    button->OnPointerUp(event);
    button->OnPointerClick(event);
    EXPECT_EQ(clicks, 1);
    Frames(7); // past the 0.1 s shrink
    EXPECT_NEAR(button->GetTransform()->LocalScale().x, 0.8f, 0.05f);
    Frames(12);
    EXPECT_EQ(button->GetTransform()->LocalScale(), Vector3::One());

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
    input->InjectFingerDown(0, {10, 10});
    Frames(1);
    button->OnPointerDown(event);
    Frames(30); // half a second held
    EXPECT_FLOAT_EQ(button->GetTransform()->LocalScale().x, 0.8f);
    EXPECT_FALSE(button->GoingDown);
    EXPECT_FALSE(button->ScaleRoutine.IsRunning()) << "nothing runs while it is held";
    button->OnPointerUp(event);
    input->InjectFingerUp(0);
    Frames(3); // on its way back
    const float returning = button->GetTransform()->LocalScale().x;
    EXPECT_GT(returning, 0.8f);
    EXPECT_LT(returning, 1.0f);
    EXPECT_TRUE(button->GoingUp);

    input->InjectFingerDown(0, {10, 10});
    button->OnPointerDown(event);
    EXPECT_FALSE(button->GoingUp) << "the new press cancels the return";
    Frames(30);
    EXPECT_FLOAT_EQ(button->GetTransform()->LocalScale().x, 0.8f) << "held again";
    button->OnPointerUp(event);
    input->InjectFingerUp(0);
    Frames(12);
    EXPECT_FLOAT_EQ(button->GetTransform()->LocalScale().x, 1.0f);
    EXPECT_FALSE(button->GoingUp);
}

/// A popup that gives its widgets real time, as one that holds the game still does.
class RealTimePopup : public Tandem::Popup {
public:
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
    engine::Time::SetTimeScale(0.0f);
    for (const Case c : {Case{onPanel, true}, Case{onPlainPanel, false}, Case{GameObject::Create("Alone"), false}}) {
        auto* button = c.object->AddComponent<Corvid::ScaleButton>();
        engine::PointerEvent event;
        button->OnPointerDown(event);
        Frames(10);
        EXPECT_EQ(button->GetTransform()->LocalScale().x < 1.0f, c.moves) << c.object->Name();
        EXPECT_EQ(button->GoingDown, !c.moves) << c.object->Name();
    }
    engine::Time::SetTimeScale(1.0f);
}

TEST_F(WidgetsTest, APulserSwingsAndRestoresItsRestingScale)
{
    auto* pulser = GameObject::Create("Pulse")->AddComponent<Corvid::Pulser>();
    Frames(24); // 0.4 s: the top of the swing
    EXPECT_NEAR(pulser->GetTransform()->LocalScale().x, 1.06f, 0.01f);
    pulser->SetEnabled(false);
    EXPECT_EQ(pulser->GetTransform()->LocalScale(), Vector3::One());
}

TEST_F(WidgetsTest, OneOverlayTransitionsAtATime)
{
    GameObject* holder = GameObject::Create("Overlay");
    auto* overlay = holder->AddComponent<Corvid::FadeWipeOverlay>();
    EXPECT_EQ(Corvid::TransitionOverlay::Current(), overlay);
    EXPECT_FALSE(holder->ActiveSelf());
    GameObject::Create("Second")->AddComponent<Corvid::FadeWipeOverlay>();
    EXPECT_TRUE(LogSink().Contains("There can only be one TransitionOverlay"));
    EXPECT_EQ(Corvid::TransitionOverlay::Current(), overlay);

    overlay->Transition(nullptr, 0.2f, 0.2f, 0.1f, 0.0f, true);
    EXPECT_TRUE(overlay->Transitioning());
    overlay->Transition(nullptr, 0.2f, 0.2f, 0.0f, 0.0f, true);
    EXPECT_TRUE(LogSink().Contains("Already transitioning"));
    Seconds(1);
    EXPECT_FALSE(overlay->Transitioning());
    EXPECT_FALSE(holder->ActiveSelf());
}

} // namespace
