/*
 * Sends touches into the UI and checks who receives them: which graphic a screen point hits, which
 * object handles the event, and when a press becomes a click or a drag. Buttons made by the
 * fixture append their names to one shared list, so a test reads the outcome as a sequence of
 * names. Touches go either straight into the event system, where they take effect at once, or
 * through the input system, where a frame is run to deliver them. Positions are screen pixels, and
 * at this screen size one canvas unit is one pixel.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectMask.h"
#include "tests/engine/ui_fixture.h"

using namespace engine;

namespace {

class UiEventsTest : public uitest::UiTest {
protected:
    /// A button with an image, counting its clicks under `name`.
    Button* MakeButton(const std::string& name, RectTransform* parent, Vector2 centre, Vector2 size = {200, 100})
    {
        Image* image = ImageAt(name, parent, centre, size);
        auto* button = image->GetGameObject()->AddComponent<Button>();
        // The name is copied into the listener because the parameter is a reference that may be
        // gone when a click comes. Clicks pile up until a test clears the list, so later
        // expectations include earlier taps.
        button->onClick.AddListener([this, name] { clicks.push_back(name); });
        return button;
    }

    // Half of the 1080 x 1920 screen, where an element at {0, 0} under the canvas root has its
    // middle. A default 200 x 100 button there covers 440 to 640 across and 910 to 1010 up.
    const Vector2 centre{540, 960};
    std::vector<std::string> clicks;
};

/// Records what reaches it, to see the order of events.
class Recorder final : public Component,
                       public IPointerDownHandler,
                       public IPointerUpHandler,
                       public IPointerClickHandler,
                       public IBeginDragHandler,
                       public IDragHandler,
                       public IEndDragHandler {
public:
    void OnPointerDown(PointerEvent&) override { events.push_back("down"); }
    void OnPointerUp(PointerEvent&) override { events.push_back("up"); }
    void OnPointerClick(PointerEvent&) override { events.push_back("click"); }
    void OnBeginDrag(PointerEvent&) override { events.push_back("begin drag"); }
    // The vertical movement is logged as a whole number with its fraction cut off, so a step from
    // 20 to 50 above the start gives "drag 30".
    void OnDrag(PointerEvent& e) override { events.push_back("drag " + std::to_string(static_cast<int>(e.delta.y))); }
    void OnEndDrag(PointerEvent&) override { events.push_back("end drag"); }
    std::vector<std::string> events;
};

TEST_F(UiEventsTest, AFingerOnAButtonIsOverTheUiAndOnEmptyCanvasItIsNot)
{
    Canvas* canvas = MakeCanvas();
    MakeButton("play", RootOf(canvas), {0, 0});
    EXPECT_TRUE(IsOverUi(centre));
    EXPECT_FALSE(IsOverUi({641, 1010}));
    EXPECT_FALSE(IsOverUi({100, 100}));

    // Two fingers are held down under different indices, so the answer has to be kept per finger.
    // The taps further down use finger 0 and leave these two alone.
    Events().ProcessFinger(FingerAt(centre, true, false, 1));
    Events().ProcessFinger(FingerAt({100, 100}, true, false, 2));
    EXPECT_TRUE(Events().IsPointerOverGameObject(1));
    EXPECT_FALSE(Events().IsPointerOverGameObject(2));
    EXPECT_FALSE(Events().IsPointerOverGameObject(3)); // never seen

    Tap({100, 100});
    EXPECT_TRUE(clicks.empty());
    Tap(centre);
    EXPECT_EQ(clicks, std::vector<std::string>{"play"});
}

TEST_F(UiEventsTest, TheInputLayerSeesFingersThatStartOverTheUi)
{
    Canvas* canvas = MakeCanvas();
    MakeButton("play", RootOf(canvas), {0, 0});
    InputSystem* input = InputSystem::Current();
    input->InjectFingerDown(0, centre);
    input->InjectFingerDown(1, {100, 100});
    Frames(1);
    ASSERT_NE(Input::GetFinger(0), nullptr);
    EXPECT_TRUE(Input::GetFinger(0)->startedOverGui);
    EXPECT_FALSE(Input::GetFinger(1)->startedOverGui);
    input->InjectFingerUp(0);
    input->InjectFingerUp(1);
    Frames(1);
    EXPECT_EQ(clicks, std::vector<std::string>{"play"});
}

TEST_F(UiEventsTest, TheTopMostGraphicTakesTheClick)
{
    Canvas* canvas = MakeCanvas();
    MakeButton("below", RootOf(canvas), {0, 0});
    // Shifted 50 to the right, it covers 490 to 690, while the lower one covers 440 to 640. The
    // centre at 540 is in both, and x = 460 is in the lower one alone. The later sibling lies on
    // top.
    Button* above = MakeButton("above", RootOf(canvas), {50, 0});
    Tap(centre);
    Tap({460, 960}); // only the lower one is there
    EXPECT_EQ(clicks, (std::vector<std::string>{"above", "below"}));

    clicks.clear();
    above->GetTransform()->SetAsFirstSibling();
    Tap(centre);
    EXPECT_EQ(clicks, std::vector<std::string>{"below"});

    // A canvas with a higher sort order is on top, whatever the order of creation.
    clicks.clear();
    Canvas* overlay = MakeCanvas(5);
    MakeButton("overlay", RootOf(overlay), {0, 0});
    // Order 10 beats the overlay's 5 and order 0 loses to it, so the two taps land on different
    // canvases with no frame in between.
    canvas->SetSortOrder(10);
    Tap(centre);
    canvas->SetSortOrder(0);
    Tap(centre);
    EXPECT_EQ(clicks, (std::vector<std::string>{"below", "overlay"}));

    // Hits come from top to bottom: by canvas sort order first, then by sibling order within a
    // canvas. "above" is last because it was made the first sibling earlier.
    const auto hits = Events().RaycastAll(centre);
    ASSERT_EQ(hits.size(), 3u);
    EXPECT_EQ(hits[0].gameObject->Name(), "overlay");
    EXPECT_EQ(hits[1].gameObject->Name(), "below");
    EXPECT_EQ(hits[2].gameObject->Name(), "above");
}

TEST_F(UiEventsTest, EventsGoToTheNearestParentWithAHandler)
{
    Canvas* canvas = MakeCanvas();
    Button* button = MakeButton("button", RootOf(canvas), {0, 0});
    Image* icon = ImageAt("icon", button->GetComponent<RectTransform>(), {0, 0}, {40, 40});
    // The label fills the button and comes after the icon, so the ray hits it first. The click
    // then climbs from the label to the button, its parent.
    Text* label = Element("label", button->GetComponent<RectTransform>(), {0, 0}, {200, 100})
                      ->GetGameObject()
                      ->AddComponent<Text>();
    label->SetText("Play");
    ASSERT_EQ(Events().RaycastTop(centre), label->GetGameObject());
    Tap(centre);
    label->SetRaycastTarget(false);
    ASSERT_EQ(Events().RaycastTop(centre), icon->GetGameObject());
    Tap(centre);
    EXPECT_EQ(clicks, (std::vector<std::string>{"button", "button"}));
}

TEST_F(UiEventsTest, GroupsThatDoNotBlockRaysLetThemThrough)
{
    Canvas* canvas = MakeCanvas();
    MakeButton("below", RootOf(canvas), {0, 0});
    RectTransform* panel = Element("panel", RootOf(canvas), {0, 0}, {1080, 1920});
    MakeButton("inside", panel, {0, 0});
    auto* group = panel->GetGameObject()->AddComponent<CanvasGroup>();
    // The flag on the panel reaches the button inside it. That button is on top at the centre, but
    // the ray passes through to the one behind.
    group->SetBlocksRaycasts(false);
    Tap(centre);
    EXPECT_EQ(clicks, std::vector<std::string>{"below"});

    // With nothing below, the point is not over the UI at all.
    MakeButton("elsewhere", panel, {0, 500});
    EXPECT_FALSE(IsOverUi({540, 1460}));
    group->SetBlocksRaycasts(true);
    EXPECT_TRUE(IsOverUi({540, 1460}));
}

TEST_F(UiEventsTest, ButtonsThatCannotBeUsedDoNotFire)
{
    // `disable` is applied to a fresh button, and `stillOverUi` tells whether its graphic still
    // catches the ray afterwards. A button that is merely unusable keeps covering what is behind
    // it, while one whose object or image is off does not.
    struct Case {
        const char* name;
        void (*disable)(Button*);
        bool stillOverUi;
    };
    const Case cases[] = {
        {"not interactable", [](Button* b) { b->SetInteractable(false); }, true},
        {"in a group that is not interactable",
         [](Button* b) {
             b->GetTransform()->Parent()->GetGameObject()->AddComponent<CanvasGroup>()->SetInteractable(false);
         },
         true},
        {"component disabled", [](Button* b) { b->SetEnabled(false); }, true},
        {"object inactive", [](Button* b) { b->GetGameObject()->SetActive(false); }, false},
        {"image disabled", [](Button* b) { b->GetComponent<Image>()->SetEnabled(false); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Canvas* canvas = MakeCanvas();
        RectTransform* panel = Element("panel", RootOf(canvas), {0, 0}, {400, 400});
        Button* button = MakeButton("button", panel, {0, 0});
        c.disable(button);
        Tap(centre);
        EXPECT_TRUE(clicks.empty());
        EXPECT_EQ(IsOverUi(centre), c.stillOverUi);
        // Removed at once because no frame runs between cases. A canvas left behind would still
        // lie under the same point and spoil the next case's IsOverUi check.
        Object::DestroyImmediate(canvas->GetGameObject());
    }
}

TEST_F(UiEventsTest, ButtonTintFollowsPressAndDisable)
{
    Canvas* canvas = MakeCanvas();
    Button* button = MakeButton("button", RootOf(canvas), {0, 0});
    Image* image = button->GetComponent<Image>();
    Events().ProcessFinger(FingerAt(centre, true, false));
    EXPECT_EQ(button->CurrentState(), SelectionState::Pressed);
    EXPECT_EQ(image->Tint(), button->Tints().pressed);
    // Neither down nor up is set, which means a finger that is still held and has moved.
    Events().ProcessFinger(FingerAt({100, 100}, false, false)); // slid off: no longer pressed
    EXPECT_EQ(button->CurrentState(), SelectionState::Normal);
    Events().ProcessFinger(FingerAt({100, 100}, false, true));
    EXPECT_TRUE(clicks.empty()); // released elsewhere
    button->SetInteractable(false);
    EXPECT_EQ(image->Tint(), button->Tints().disabled);
    EXPECT_EQ(image->GetColor(), Color::White()); // the colour itself is left alone
}

TEST_F(UiEventsTest, DraggingPastTheThresholdCancelsTheClick)
{
    Canvas* canvas = MakeCanvas();
    // The list handles drags and the button on it handles clicks, so one finger can serve both:
    // the press goes to the button, and a drag goes up to the list.
    RectTransform* list = Element("list", RootOf(canvas), {0, 0}, {600, 600});
    list->GetGameObject()->AddComponent<Image>();
    auto* recorder = list->GetGameObject()->AddComponent<Recorder>();
    MakeButton("item", list, {0, 0});
    InputSystem* input = InputSystem::Current();

    // A finger that wobbles less than the threshold still clicks.
    input->InjectFingerDown(0, centre);
    Frames(1);
    input->InjectFingerMove(0, centre + Vector2{0, 6});
    Frames(1);
    input->InjectFingerUp(0);
    Frames(1);
    EXPECT_EQ(clicks, std::vector<std::string>{"item"});
    EXPECT_TRUE(recorder->events.empty()); // the button took the press; nothing was dragged

    input->InjectFingerDown(0, centre);
    Frames(1);
    // Twenty pixels pass the threshold, which starts the drag and takes the click away. A drag
    // event carries the movement since the previous one: 20 first, then 50 - 20 = 30. The click
    // list still holds the single entry from the first gesture.
    input->InjectFingerMove(0, centre + Vector2{0, 20});
    Frames(1);
    input->InjectFingerMove(0, centre + Vector2{0, 50});
    Frames(1);
    input->InjectFingerUp(0);
    Frames(1);
    EXPECT_EQ(clicks, std::vector<std::string>{"item"});
    EXPECT_EQ(recorder->events, (std::vector<std::string>{"begin drag", "drag 20", "drag 30", "end drag"}));
}

TEST_F(UiEventsTest, PressUpAndClickOrder)
{
    Canvas* canvas = MakeCanvas();
    auto* recorder = ImageAt("target", RootOf(canvas), {0, 0}, {100, 100})->GetGameObject()->AddComponent<Recorder>();
    Tap(centre);
    Events().ProcessFinger(FingerAt(centre, true, false));
    Events().ProcessFinger(FingerAt(centre + Vector2{0, 5}, false, true)); // moved less than a drag
    EXPECT_EQ(recorder->events, (std::vector<std::string>{"down", "up", "click", "down", "up", "click"}));
    recorder->events.clear();
    // Pressed, dragged off and released elsewhere: a drag of it, and no click.
    Events().ProcessFinger(FingerAt(centre, true, false));
    // The release itself brings the movement, 10 - 960 = -950, so the drag begins and moves within
    // this one call before the finger is let go. The up event comes before the end of the drag.
    Events().ProcessFinger(FingerAt({540, 10}, false, true));
    EXPECT_EQ(recorder->events, (std::vector<std::string>{"down", "begin drag", "drag -950", "up", "end drag"}));
}

TEST_F(UiEventsTest, MasksClipRays)
{
    Canvas* canvas = MakeCanvas();
    RectTransform* viewport = Element("viewport", RootOf(canvas), {0, 0}, {200, 200});
    // The viewport covers 860 to 1060 up the screen. The second button is centred at 960 + 300 =
    // 1260, beyond the mask, so rays miss it although it is active.
    viewport->GetGameObject()->AddComponent<RectMask>();
    MakeButton("inside", viewport, {0, 0}, {100, 100});
    MakeButton("outside", viewport, {0, 300}, {100, 100});
    Tap(centre);
    Tap({540, 1260});
    EXPECT_EQ(clicks, std::vector<std::string>{"inside"});
    EXPECT_FALSE(IsOverUi({540, 1260}));
}

TEST_F(UiEventsTest, APressedFingerThatVanishesIsLetGoWithoutAClick)
{
    Canvas* canvas = MakeCanvas();
    MakeButton("button", RootOf(canvas), {0, 0});
    Events().ProcessFingers({FingerAt(centre, true, false)});
    // ProcessFingers takes the whole set of current fingers, so an empty list means that finger 0
    // is gone and its press is dropped.
    Events().ProcessFingers({});
    Events().ProcessFingers({FingerAt(centre, false, true)}); // a late lift of a finger already let go
    EXPECT_TRUE(clicks.empty());
    EXPECT_EQ(Events().Pointer(0)->pressed, nullptr);
}

TEST_F(UiEventsTest, ScaledToNothingTakesNoRays)
{
    Canvas* canvas = MakeCanvas();
    Button* button = MakeButton("popup", RootOf(canvas), {0, 0});
    button->GetTransform()->SetLocalScale({0, 0, 1});
    EXPECT_FALSE(IsOverUi(centre));
    // Half scale makes the button 100 x 50, with edges 50 and 25 from the centre. An offset of 45
    // is inside and 55 is outside, though 55 would be inside at full size.
    button->GetTransform()->SetLocalScale({0.5f, 0.5f, 1});
    EXPECT_TRUE(IsOverUi(centre + Vector2{45, 20}));
    EXPECT_FALSE(IsOverUi(centre + Vector2{55, 20}));
}

} // namespace
