/*
 * Exercises the popup stack from registration to dismissal: a PopupController finds or makes a
 * popup, a PopupContainer on the same object stacks it, pauses or dismisses the one below, and
 * moves the backdrop's hole to the popup on top. The fixtures build the panel inactive and
 * activate it last, so the components wake with their popup list in place. Tests then show and
 * dismiss popups, run frames until the tweens end, and read the stack, the active flags, the log
 * or the controller's events. Other cases cover popups made from templates, the hole's mesh and a
 * camera blur driven by those events.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/app/Application.h"
#include "engine/core/GameObject.h"
#include "engine/reflect/Reflect.h"
#include "engine/render/Screen.h"
#include "engine/resources/Instantiate.h"
#include "engine/resources/Resources.h"
#include "engine/resources/Template.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "framework/ui/CameraBlur.h"
#include "framework/ui/PopupController.h"
#include "tests/support/TestSupport.h"

using namespace engine;
using namespace Tandem;

namespace popuptest {

/// A popup type of the test's own, so the controller can look it up by type.
class SettingsPopup : public Popup {
public:
    const char* TypeName() const override { return "SettingsPopup"; }
};

/// Writes down what the controller's slots raise.
class SlotLog : public Component {
public:
    const char* TypeName() const override { return "SlotLog"; }
    // A null popup is written as "none", so a listener can pass on whatever it gets.
    void Heard(PopupContainer*, Popup* popup) { lines.push_back(popup ? popup->GetGameObject()->Name() : "none"); }
    std::vector<std::string> lines;
};

/// A popup made from a template; counts the controller's instantiation hook.
class TemplatePopup : public Popup {
public:
    const char* TypeName() const override { return "TemplatePopup"; }
    // Only counts calls; the tests expect 1 for an instance made as the controller wakes and 0 for
    // one made on first show.
    void OnInstantiate() override { ++instantiated; }
    int instantiated = 0;
};

// Both types are registered with Popup as their base. The tests ask for popups by type, and the
// template below names TemplatePopup as a string.
REFLECT_TYPE(SettingsPopup, Tandem::Popup) {}
REFLECT_TYPE(TemplatePopup, Tandem::Popup) {}

} // namespace popuptest

namespace {

using namespace popuptest;

// A panel with a backdrop, a container and a controller, and two registered popups: A of the plain
// Popup type and B of type SettingsPopup. Asking for a SettingsPopup therefore finds B.
class Popups : public testsupport::EngineTest {
protected:
    Popups()
    {
        // The mesh test computes its areas from this size; the destructor sets 720 x 1280 again
        // for the tests that follow.
        Screen::SetSize(1080, 1920);
        RectTransform* canvas = RectTransform::Create("Canvas");
        canvas->GetGameObject()->AddComponent<Canvas>();
        RectTransform* panel = RectTransform::Create("Popups", canvas);
        // Anchors at opposite corners with no size delta make the panel, and so its backdrop, as
        // large as the canvas.
        panel->SetAnchorMin({0, 0});
        panel->SetAnchorMax({1, 1});
        panel->SetSizeDelta({0, 0});
        panel->GetGameObject()->SetActive(false); // wakes once every part is on
        backdrop = panel->GetGameObject()->AddComponent<SuperImage>();
        group = panel->GetGameObject()->AddComponent<CanvasGroup>();
        container = panel->GetGameObject()->AddComponent<PopupContainer>();
        controller = panel->GetGameObject()->AddComponent<PopupController>();
        a = MakePopup<Popup>("A", panel);
        b = MakePopup<SettingsPopup>("B", panel);
        controller->popups = {AnyRef(static_cast<Object*>(a)), AnyRef(static_cast<Object*>(b))};
        panel->GetGameObject()->SetActive(true);
    }
    ~Popups() override { Screen::SetSize(720, 1280); }

    // Builds a 600 x 400 popup with a centred 500 x 300 child as its solid zone, the area the
    // backdrop leaves open. It ends inactive, so a popup seen active later was opened by a show.
    template <typename T> T* MakePopup(const std::string& name, RectTransform* parent)
    {
        RectTransform* rt = RectTransform::Create(name, parent);
        rt->SetSizeDelta({600, 400});
        RectTransform* zone = RectTransform::Create(name + " zone", rt);
        zone->SetSizeDelta({500, 300});
        T* popup = rt->GetGameObject()->template AddComponent<T>();
        popup->solidZone = zone;
        rt->GetGameObject()->SetActive(false);
        return popup;
    }
    // Names from the bottom of the stack to the top; the last one is the current popup.
    std::vector<std::string> Stack() const
    {
        std::vector<std::string> names;
        for (Popup* p : container->Popups()) names.push_back(p->GetGameObject()->Name());
        return names;
    }
    // Long enough for the show, dismiss and fade tweens used here to end.
    void Settle() { Seconds(0.6); }

    SuperImage* backdrop;
    CanvasGroup* group;
    PopupContainer* container;
    PopupController* controller;
    Popup* a;
    SettingsPopup* b;
};

TEST_F(Popups, ANewPopupPausesTheOneBelowAndClosingItResumesIt)
{
    // The last two arguments are dismissCurrent and pauseCurrent, as the case table of the next
    // test names them. Here the popup below is to be kept and paused.
    controller->Show(a, true, {}, false, true);
    Settle();
    EXPECT_TRUE(a->GetGameObject()->ActiveSelf());
    EXPECT_FLOAT_EQ(a->GetTransform()->LocalScale().x, 1.0f) << "the show tween ends at full size";
    EXPECT_EQ(backdrop->hole.Get(), a->solidZone.Get());

    // Asks by type and gets B, the registered SettingsPopup.
    controller->Show<SettingsPopup>(true, {}, false, true);
    Settle();
    EXPECT_EQ(Stack(), (std::vector<std::string>{"A", "B"}));
    EXPECT_FALSE(a->GetGameObject()->ActiveSelf()) << "paused under B";
    EXPECT_EQ(backdrop->hole.Get(), b->solidZone.Get());

    b->OnCloseButtonClicked();
    Settle();
    EXPECT_EQ(Stack(), (std::vector<std::string>{"A"}));
    EXPECT_TRUE(a->GetGameObject()->ActiveSelf());
    EXPECT_FALSE(b->GetGameObject()->ActiveSelf());
    EXPECT_EQ(backdrop->hole.Get(), a->solidZone.Get()) << "the hole goes back around A";
    EXPECT_TRUE(backdrop->Enabled());

    // With A gone the stack is empty, so nothing is left to frame: the backdrop goes off and the
    // whole group fades out.
    container->Pop();
    Settle();
    EXPECT_TRUE(Stack().empty());
    EXPECT_FALSE(backdrop->Enabled());
    EXPECT_FLOAT_EQ(group->Alpha(), 0.0f) << "the last dismissal fades the container";
    // No frame runs before the check, so the alpha has to be back at 1 within the call itself.
    // Otherwise a popup shown after a fade would start out invisible.
    controller->Show(a, false, {}, false, true);
    EXPECT_FLOAT_EQ(group->Alpha(), 1.0f) << "the next show restores it at once";
}

TEST_F(Popups, ANonDismissableCurrentPopupStaysOpenUnlessPaused)
{
    struct Case {
        bool dismissable, dismissCurrent, pauseCurrent;
        std::vector<std::string> stack; // after B is shown over A
        bool aShows;
    };
    // Dismissing wins over pausing when A may be dismissed: it leaves the stack in the first two
    // rows. When it may not, the request falls back to pauseCurrent: A stays stacked, hidden if
    // that is true and still visible beneath B if it is false. Without dismissCurrent,
    // pauseCurrent alone decides.
    const Case cases[] = {
        {true, true, true, {"B"}, false},       {true, true, false, {"B"}, false},
        {false, true, true, {"A", "B"}, false}, {false, true, false, {"A", "B"}, true},
        {true, false, false, {"A", "B"}, true}, {true, false, true, {"A", "B"}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "dismissable " << c.dismissable << ", dismissCurrent " << c.dismissCurrent
                                        << ", pauseCurrent " << c.pauseCurrent);
        a->dismissable = c.dismissable;
        controller->Show(a, false, {}, false, true);
        Settle();
        controller->Show(b, false, {}, c.dismissCurrent, c.pauseCurrent);
        Settle();
        EXPECT_EQ(Stack(), c.stack);
        EXPECT_EQ(a->GetGameObject()->ActiveSelf(), c.aShows);
        EXPECT_EQ(container->Current(), b);
        // Takes B off again, so the next case can show it over A anew.
        container->DismissAllPopups();
    }
    // Back on a non-dismissable popup leaves it open.
    a->dismissable = false;
    controller->Show(a, false, {}, false, true);
    // Pop respects the flag: A stays both stacked and active, even after the time a dismissal
    // would take.
    container->Pop();
    Settle();
    EXPECT_EQ(Stack(), std::vector<std::string>{"A"});
    EXPECT_TRUE(a->GetGameObject()->ActiveSelf());
}

TEST_F(Popups, ATopFramePopupTurnsEveryOtherShowAwayQuietly)
{
    // While a top-frame popup is open, another show is dropped altogether, even one that asks to
    // dismiss and pause the current popup.
    a->isTopFrame = true;
    controller->Show(a, false, {}, false, true);
    Settle();
    // Cleared after A is open, so the empty log at the end speaks for the refused show alone.
    LogSink().Clear();
    controller->Show(b, false, {}, true, true);
    Settle();
    EXPECT_EQ(Stack(), std::vector<std::string>{"A"});
    EXPECT_FALSE(b->GetGameObject()->ActiveSelf());
    EXPECT_TRUE(LogSink().Entries().empty());
}

/// A controller whose only popup is a template, made when the controller wakes or on first show.
class PopupTemplates : public testsupport::EngineTest {
protected:
    // Returns a controller that is already awake. With early set, the instance exists on return;
    // without it, only the template is known until the first show.
    PopupController* MakeController(bool early)
    {
        RectTransform* canvas = RectTransform::Create("Canvas");
        canvas->GetGameObject()->AddComponent<Canvas>();
        panel = RectTransform::Create("Popups", canvas);
        // The flag and the popup list must be in place before the panel is activated below,
        // because early instances are made at that moment.
        panel->GetGameObject()->SetActive(false);
        panel->GetGameObject()->AddComponent<SuperImage>();
        container = panel->GetGameObject()->AddComponent<PopupContainer>();
        auto* controller = panel->GetGameObject()->AddComponent<PopupController>();
        controller->earlyPopupInstantiation = early;
        // The nested braces give an object whose root has the name Dialog and a components array
        // with one entry, of type TemplatePopup.
        nlohmann::json document = {{"root", {{"name", "Dialog"}, {"components", {{{"type", "TemplatePopup"}}}}}}};
        dialog = Template::Read("Test/Dialog", document, false, {});
        controller->popups = {AnyRef(dialog)};
        panel->GetGameObject()->SetActive(true);
        return controller;
    }
    // Names of the panel's direct children, which is where the controller puts the instances it
    // makes.
    std::vector<std::string> Children() const
    {
        std::vector<std::string> names;
        for (int i = 0; i < panel->GetTransform()->ChildCount(); ++i)
            names.push_back(panel->GetTransform()->GetChild(i)->GetGameObject()->Name());
        return names;
    }

    RectTransform* panel = nullptr;
    PopupContainer* container = nullptr;
    std::shared_ptr<const Template> dialog;
};

TEST_F(PopupTemplates, EarlyInstantiationMakesTheInstanceAtOnceAndCallsItsHook)
{
    PopupController* controller = MakeController(true);
    // No frame has run, so the instance was made while the panel was being activated.
    ASSERT_EQ(Children(), std::vector<std::string>{"Dialog (Prefab Instance)"});
    auto* made = dynamic_cast<TemplatePopup*>(controller->Registered(TypeOf<TemplatePopup>()));
    ASSERT_NE(made, nullptr);
    // Made early but not shown: the instance waits inactive until a show asks for it.
    EXPECT_FALSE(made->GetGameObject()->ActiveSelf());
    EXPECT_EQ(made->instantiated, 1);
    // Drops the messages from the wake-up, so the last check would catch a second instantiation
    // during the show.
    LogSink().Clear();
    controller->Show<TemplatePopup>(false, {}, false, true);
    EXPECT_EQ(container->Current(), made);
    EXPECT_TRUE(made->GetGameObject()->ActiveSelf());
    EXPECT_FALSE(LogSink().Contains("instantiate"));
}

TEST_F(PopupTemplates, LateInstantiationMakesTheInstanceOnFirstShowAndKeepsIt)
{
    PopupController* controller = MakeController(false);
    EXPECT_TRUE(Children().empty());
    // A template alone does not count as a registered popup, so the lookup gives null until the
    // first show.
    EXPECT_EQ(controller->Registered(TypeOf<TemplatePopup>()), nullptr) << "only the template is known";
    controller->Show<TemplatePopup>(false, {}, false, true);
    EXPECT_TRUE(LogSink().Contains("PopupController instantiate Test/Dialog"));
    ASSERT_EQ(Children(), std::vector<std::string>{"Dialog (Prefab Instance)"});
    auto* made = dynamic_cast<TemplatePopup*>(container->Current());
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->instantiated, 0) << "the hook is for instances made at wake-up";
    EXPECT_EQ(controller->Registered(TypeOf<TemplatePopup>()), made) << "the instance takes the template's place";
    // Unlike a copy made for a type that is already open, this instance survives its dismissal,
    // and the second show finds it again.
    made->Dismiss(false, 0.2f);
    Frames(1);
    LogSink().Clear();
    controller->Show<TemplatePopup>(false, {}, false, true);
    EXPECT_EQ(container->Current(), made) << "shown again, not made again";
    EXPECT_FALSE(LogSink().Contains("instantiate"));
    // One child after two shows: the second neither made nor left behind another instance.
    EXPECT_EQ(Children().size(), 1u);
}

TEST_F(Popups, TheSameTypeTwiceShowsACopyThatIsDestroyedWhenDismissed)
{
    controller->Show<SettingsPopup>(false, {}, false, true);
    Settle();
    // B is already open, so the controller shows a copy of it and B keeps its own place below.
    controller->Show<SettingsPopup>(false, {}, false, true);
    Settle();
    ASSERT_EQ(Stack(), (std::vector<std::string>{"B", "B (Instance)"}));
    Popup* copy = container->Current();
    EXPECT_TRUE(copy->IsInstance());
    // The Ref turns null when its object is destroyed. The plain pointer would dangle, so it must
    // not be used after the frame below.
    Ref<Popup> copyRef(copy);
    copy->Dismiss(false, 0.2f);
    Frames(1);
    EXPECT_EQ(copyRef.Get(), nullptr);
    EXPECT_EQ(Stack(), (std::vector<std::string>{"B"}));
    EXPECT_TRUE(b->GetGameObject()->ActiveSelf()) << "resumed";

    LogSink().Clear();
    // Going straight to the container skips the controller's copying, so a popup that is already
    // open is turned away with a message.
    container->Show(b, false, {}, false, true);
    EXPECT_EQ(LogSink().Entries().back().message, "Frame already shown");
    // CanvasGroup sits on the panel but is not among the registered popups, so the lookup fails
    // and the message names both the type and the controller.
    controller->Show(TypeOf<CanvasGroup>(), false, {}, false, true);
    EXPECT_NE(LogSink().Entries().back().message.find("No popup of type CanvasGroup found on Popups (PopupController)"),
              std::string::npos);
}

TEST_F(Popups, DismissAllRaisesBothStepsForEachTopFirstAndResumesNone)
{
    auto* log = container->GetGameObject()->AddComponent<SlotLog>();
    // Both events write to the same log, so each popup shows up twice: once as its dismissal
    // begins and once when it is done.
    controller->events.onBeginDismiss.AddListener([log](PopupContainer* c, Popup* p) { log->Heard(c, p); });
    controller->events.onDismissed.AddListener([log](PopupContainer* c, Popup* p) { log->Heard(c, p); });
    controller->Show(a, false, {}, false, true);
    controller->Show(b, false, {}, false, true);
    controller->Show<SettingsPopup>(false, {}, false, true); // a copy of B
    Settle();
    std::vector<std::string> resumed;
    // Added only after the shows, to catch any resume that the dismissal itself raises.
    controller->events.onResumed.AddListener(
        [&](PopupContainer*, Popup* p) { resumed.push_back(p->GetGameObject()->Name()); });
    container->DismissAllPopups();
    // Checked without running a frame. A popup goes through both steps before the next one starts,
    // from the top down, so neither B nor A is woken on the way.
    EXPECT_EQ(log->lines, (std::vector<std::string>{"B (Instance)", "B (Instance)", "B", "B", "A", "A"}));
    EXPECT_TRUE(resumed.empty());
    EXPECT_FALSE(backdrop->Enabled());
    EXPECT_FALSE(a->GetGameObject()->ActiveSelf());
}

TEST_F(Popups, TheBackdropFramesTheHoleWithEightTrianglesNarrowedByTheMargin)
{
    // Set before A is shown. The first and third values narrow the hole sideways, 500 - 10 - 10 =
    // 480, and the height stays 300.
    a->solidZoneMargin = {10, 0, 10, 0};
    controller->Show(a, false, {}, false, true);
    Settle();
    // Builds the mesh on demand, so it can be measured without rendering.
    backdrop->PrepareMesh(1.0f);
    const auto& vertices = backdrop->Mesh().Vertices();
    // Eight triangles with three vertices each, none shared.
    ASSERT_EQ(vertices.size(), 24u);
    const UiRect bounds = backdrop->Mesh().Bounds();
    EXPECT_FLOAT_EQ(bounds.Width(), 1080.0f);
    // The covered area is the screen less the 480 x 300 hole.
    EXPECT_NEAR(backdrop->Mesh().Area(), 1080.0f * 1920.0f - 480.0f * 300.0f, 1.0f);
}

TEST_F(Popups, TheBlurBoundToTheControllersSlotsFadesInAndOut)
{
    GameObject* cam = GameObject::Create("Camera");
    // Inactive until the blur is on; waking must leave the component disabled.
    cam->SetActive(false);
    auto* blur = cam->AddComponent<CameraBlur>();
    cam->SetActive(true);
    EXPECT_FALSE(blur->Enabled()) << "off until a popup opens";
    // The blur knows nothing of the controller: these two listeners are its only link to the
    // popups.
    controller->events.onBeginShow.AddListener([blur](PopupContainer* c, Popup* p) { blur->OnPopupBeginShow(c, p); });
    controller->events.onBeginDismiss.AddListener(
        [blur](PopupContainer* c, Popup* p) { blur->OnPopupBeginDismiss(c, p); });
    controller->Show(a, true, {}, false, true);
    // Enabled as the show begins, before a frame has run, so the fade-in can be seen from its
    // start.
    EXPECT_TRUE(blur->Enabled());
    Settle();
    EXPECT_FLOAT_EQ(blur->EffectiveMaterial()->GetFloat(CameraBlur::Property), 4.0f);
    EXPECT_EQ(blur->EffectiveMaterial()->PassCount(), 2) << "the Gaussian asset's two passes";
    controller->Show(b, true, {}, false, true);
    Settle();
    // B's dismissal also raises onBeginDismiss, but the blur must stay on while another popup is
    // open.
    b->OnCloseButtonClicked();
    Settle();
    EXPECT_TRUE(blur->Enabled()) << "A is still open";
    a->OnCloseButtonClicked();
    Settle();
    // The component goes off once its fade-out has ended, with the blur value back at 0.
    EXPECT_FALSE(blur->Enabled());
    EXPECT_FLOAT_EQ(blur->EffectiveMaterial()->GetFloat(CameraBlur::Property), 0.0f);
}

} // namespace
