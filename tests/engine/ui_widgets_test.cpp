/*
 * Drives the toggle, input field and scroll view as a user would, with injected taps, drags and
 * key presses, and checks both their state and the events they raise. Each fixture builds its
 * widget at the screen centre and its listeners append to lists, so a test can compare the exact
 * sequence of notifications. Input injected by hand takes effect when a frame runs, which is why
 * frames are stepped between the finger moves and before results are read.
 */
#include <gtest/gtest.h>

#include <SDL_events.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/input/InputSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Toggle.h"
#include "tests/engine/ui_fixture.h"

using namespace engine;

namespace {

class UiWidgetsTest : public uitest::UiTest {
protected:
    // Screen position of anything placed at {0, 0} under the canvas root.
    const Vector2 centre{540, 960};
};

TEST_F(UiWidgetsTest, ToggleFlipsOnTapAndShowsItsCheckmark)
{
    Canvas* canvas = MakeCanvas();
    Image* box = ImageAt("toggle", RootOf(canvas), {0, 0}, {100, 100});
    auto* toggle = box->GetGameObject()->AddComponent<Toggle>();
    Image* check = ImageAt("check", box->GetRectTransform(), {0, 0}, {60, 60});
    toggle->SetCheckmark(check);
    std::vector<bool> heard;
    toggle->onValueChanged.AddListener([&](const bool& on) { heard.push_back(on); });

    // The toggle starts on, so the first tap turns it off and the first value heard is false.
    Tap(centre);
    EXPECT_FALSE(toggle->IsOn());
    EXPECT_FALSE(check->Enabled());
    Tap(centre);
    EXPECT_TRUE(check->Enabled());
    // This changes the value silently. The SetIsOn that follows then finds nothing to change, so
    // neither call adds to the list.
    toggle->SetIsOnWithoutNotify(false);
    toggle->SetIsOn(false); // no change, no event
    EXPECT_EQ(heard, (std::vector<bool>{false, true}));
    toggle->SetInteractable(false);
    Tap(centre);
    EXPECT_FALSE(toggle->IsOn());
}

class UiInputFieldTest : public UiWidgetsTest {
protected:
    UiInputFieldTest() : canvas(MakeCanvas())
    {
        Image* back = ImageAt("field", RootOf(canvas), {0, 0}, {400, 80});
        field = back->GetGameObject()->AddComponent<InputField>();
        label = Element("text", back->GetRectTransform(), {0, 0}, {380, 60})->GetGameObject()->AddComponent<Text>();
        hint = Element("hint", back->GetRectTransform(), {0, 0}, {380, 60})->GetGameObject()->AddComponent<Text>();
        hint->SetText("Level");
        field->SetTextComponent(label);
        field->SetPlaceholder(hint);
        field->onValueChanged.AddListener([this](const std::string& t) { changes.push_back(t); });
        field->onEndEdit.AddListener([this](const std::string& t) { ended.push_back(t); });
    }
    // The field ends its edit when the engine tears it down: that must happen while the lists the
    // listeners write to still exist.
    ~UiInputFieldTest() override { engine.reset(); }

    Canvas* canvas;
    InputField* field;
    Text* label;
    Text* hint;
    std::vector<std::string> changes, ended;
};

TEST_F(UiInputFieldTest, TappingFocusesAndTypedTextIsFiltered)
{
    // Text is accepted only while the field has focus; this call must leave no trace in the list
    // of changes.
    field->ReceiveText("ignored"); // not focused yet
    EXPECT_EQ(field->GetText(), "");
    Tap(centre);
    ASSERT_EQ(InputField::Focused(), field);
    field->SetContentType(InputContentType::IntegerNumber);
    field->SetCharacterLimit(4);
    // The letter is dropped and the rest kept, giving "-12". The whole call raises one change
    // event, not one for each character.
    field->ReceiveText("-1a2");
    // The 3 is taken, the minus is refused because it is not at the start, and "-123" has then
    // reached the limit of 4, so 4 and 5 are dropped.
    field->ReceiveText("3-45");
    EXPECT_EQ(field->GetText(), "-123");
    EXPECT_EQ(label->GetText(), "-123");
    EXPECT_FALSE(hint->Enabled());
    field->ReceiveKey(InputFieldKey::Backspace);
    field->ReceiveKey(InputFieldKey::Backspace);
    field->ReceiveKey(InputFieldKey::Backspace);
    field->ReceiveKey(InputFieldKey::Backspace);
    // Backspace on an empty field raises no event: five presses add only four entries to the
    // changes.
    field->ReceiveKey(InputFieldKey::Backspace); // nothing left
    EXPECT_TRUE(hint->Enabled());
    EXPECT_EQ(changes, (std::vector<std::string>{"-12", "-123", "-12", "-1", "-", ""}));
}

TEST_F(UiInputFieldTest, CharactersAreCountedNotBytes)
{
    field->ActivateInputField();
    field->SetCharacterLimit(3);
    // Each é takes two bytes in UTF-8, so "héé" is 5 bytes but 3 characters and fits the limit.
    // Backspace must remove both bytes of the last one.
    field->ReceiveText("héé!");
    EXPECT_EQ(field->GetText(), "héé");
    field->ReceiveKey(InputFieldKey::Backspace);
    EXPECT_EQ(field->GetText(), "hé");
    field->SetContentType(InputContentType::DecimalNumber);
    // Zero means no limit: the result below has 4 characters, more than the earlier limit of 3.
    field->SetCharacterLimit(0);
    field->SetText("");
    // The second point and the newline are dropped, while the digits around them stay.
    field->ReceiveText("1.5.2\n");
    EXPECT_EQ(field->GetText(), "1.52");
}

TEST_F(UiInputFieldTest, EnterOrATapElsewhereEndsTheEdit)
{
    field->ActivateInputField();
    field->ReceiveText("7");
    field->ReceiveKey(InputFieldKey::Enter);
    EXPECT_FALSE(field->IsFocused());
    EXPECT_EQ(InputField::Focused(), nullptr);
    // Focusing again keeps the old text, so the 8 is appended to the 7 and the second edit ends
    // with "78".
    Tap(centre);
    field->ReceiveText("8");
    // The field covers x 340 to 740 and y 920 to 1000, so this tap lands outside it.
    Tap({100, 100});
    EXPECT_FALSE(field->IsFocused());
    EXPECT_EQ(ended, (std::vector<std::string>{"7", "78"}));
}

TEST_F(UiInputFieldTest, TypedTextArrivesThroughTheInputSystem)
{
    field->ActivateInputField();
    SDL_Event typed{};
    typed.type = SDL_TEXTINPUT;
    std::strcpy(typed.text.text, "42");
    InputSystem::Current()->HandleEvent(typed);
    Frames(1);
    EXPECT_EQ(field->GetText(), "42");
    // The caret shows after the text while focused.
    Frames(1);
    // The caret is a child object of the label, looked up by name once a frame has run with the
    // field focused.
    Transform* caret = label->GetTransform()->Find("Caret");
    ASSERT_NE(caret, nullptr);
    EXPECT_NEAR(caret->Position().x, 540 - 190 + 40, 1e-3f); // "42" at 40: 40 wide from the left edge
    field->DeactivateInputField();
    Frames(1);
    // Losing focus hides the caret's image but keeps the object, so the pointer found earlier can
    // still be used.
    EXPECT_FALSE(caret->GetGameObject()->GetComponent<Image>()->Enabled());
    // The same event, sent without focus, must not reach the text.
    InputSystem::Current()->HandleEvent(typed);
    Frames(1);
    EXPECT_EQ(field->GetText(), "42");
}

class UiScrollTest : public UiWidgetsTest {
protected:
    // A 400 x 400 view at the screen centre over a list 1200 tall hanging from its top edge.
    UiScrollTest() : canvas(MakeCanvas())
    {
        RectTransform* view = Element("view", RootOf(canvas), {0, 0}, {400, 400});
        view->GetGameObject()->AddComponent<Image>();
        scroll = view->GetGameObject()->AddComponent<ScrollRect>();
        scroll->SetHorizontal(false);
        content = RectTransform::Create("content", view);
        // Anchored along the view's top edge, with the pivot on its own top edge, the list shows
        // its start at y = 0. A positive y moves it up, at most 1200 - 400 = 800.
        content->SetAnchors({0, 1}, {1, 1});
        content->SetPivot({0.5f, 1});
        content->SetSizeDelta({0, 1200});
        scroll->SetContent(content);
        scroll->onValueChanged.AddListener([this](const Vector2& p) { positions.push_back(p); });
    }
    // Runs a frame after every step, so that each point is seen as a separate move. The finger is
    // already up when this returns.
    void Drag(Vector2 from, std::vector<Vector2> path)
    {
        InputSystem* input = InputSystem::Current();
        input->InjectFingerDown(0, from);
        Frames(1);
        for (Vector2 p : path) {
            input->InjectFingerMove(0, p);
            Frames(1);
        }
        input->InjectFingerUp(0);
        Frames(1);
    }

    Canvas* canvas;
    ScrollRect* scroll;
    RectTransform* content;
    std::vector<Vector2> positions;
};

TEST_F(UiScrollTest, NormalizedPositionRunsFromBottomToTop)
{
    EXPECT_FLOAT_EQ(scroll->VerticalNormalizedPosition(), 1.0f);
    scroll->SetVerticalNormalizedPosition(0.0f);
    EXPECT_NEAR(content->AnchoredPosition().y, 800.0f, 1e-3f);
    // The value counts from the bottom: (1 - 0.25) * 800 = 600.
    scroll->SetVerticalNormalizedPosition(0.25f);
    EXPECT_NEAR(content->AnchoredPosition().y, 600.0f, 1e-3f);
    EXPECT_NEAR(scroll->VerticalNormalizedPosition(), 0.25f, 1e-5f);
    Frames(1);
    ASSERT_FALSE(positions.empty());
    EXPECT_NEAR(positions.back().y, 0.25f, 1e-5f);
}

TEST_F(UiScrollTest, DraggingMovesTheContentAndItCoastsToAStop)
{
    scroll->SetMovementType(ScrollMovement::Clamped);
    // Drag would lift the finger before returning, and this test needs the position just before
    // release.
    InputSystem* input = InputSystem::Current();
    input->InjectFingerDown(0, centre);
    Frames(1);
    // The first move of 20 starts the drag and does not itself move the content; the next two add
    // 100 each.
    for (float y : {20.0f, 120.0f, 220.0f}) {
        input->InjectFingerMove(0, centre + Vector2{0, y});
        Frames(1);
    }
    const float released = content->AnchoredPosition().y;
    EXPECT_NEAR(released, 200.0f, 1e-3f); // from where the drag began, past the threshold
    input->InjectFingerUp(0);
    Frames(1);
    EXPECT_GT(content->AnchoredPosition().y, released); // coasting on
    Frames(300);
    const float rest = content->AnchoredPosition().y;
    EXPECT_FLOAT_EQ(scroll->Velocity().y, 0.0f);
    EXPECT_LE(rest, 800.01f); // never past the end
    EXPECT_GT(rest, released);
}

TEST_F(UiScrollTest, PulledPastAnEdgeItStretchesAndSpringsBack)
{
    // Without inertia the way back comes from the spring alone, not from leftover speed.
    scroll->SetInertia(false);
    Drag(centre, {centre + Vector2{0, -20}, centre + Vector2{0, -220}});
    // Pulled down 200 past the top: it shows less than that, and goes back once let go.
    EXPECT_LT(content->AnchoredPosition().y, 0.0f);
    EXPECT_GT(content->AnchoredPosition().y, -200.0f);
    Frames(120);
    EXPECT_NEAR(content->AnchoredPosition().y, 0.0f, 1e-2f);
}

TEST_F(UiScrollTest, AButtonInTheListStillClicksAndADragDoesNotClickIt)
{
    Image* row = ImageAt("row", content, {0, -100}, {300, 80});
    row->GetRectTransform()->SetAnchors({0.5f, 1}, {0.5f, 1}); // 100 below the list's top
    auto* button = row->GetGameObject()->AddComponent<Button>();
    int clicks = 0;
    button->onClick.AddListener([&] { ++clicks; });
    // The view's top edge is at 960 + 200 = 1160 on screen, and the row's centre lies 100 below
    // it.
    const Vector2 onRow{540, 1160 - 100};
    Tap(onRow);
    EXPECT_EQ(clicks, 1);
    // The row follows the drag by about 30, so the finger at 1120 is still over it when lifted.
    // The click is withheld because a drag took place, not because the finger left the row.
    Drag(onRow, {onRow + Vector2{0, 30}, onRow + Vector2{0, 60}});
    EXPECT_EQ(clicks, 1);
    EXPECT_GT(content->AnchoredPosition().y, 0.0f);
}

} // namespace
