/*
 * Feeds SDL events and injected fingers into the input system, runs frames and checks the
 * resulting fingers, keys and text. HandleEvent only queues; the next frame applies the queue, so
 * each step is an event followed by Frames. Take returns the finger events gathered since its last
 * call, written as kind, finger index and frame, such as "down0@1". The mouse and Space drive
 * finger 0, touches get indexes from 1, and positions are in pixels from the bottom left.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "engine/input/Input.h"
#include "tests/engine/input_test_helpers.h"

using namespace engine;
using namespace inputtest;

namespace {

void ExpectAt(const Finger& f, Vector2 at)
{
    EXPECT_FLOAT_EQ(f.screenPosition.x, at.x);
    EXPECT_FLOAT_EQ(f.screenPosition.y, at.y);
}

TEST_F(InputTest, MouseFingerGoesDownOnceIsSetEveryFrameAndComesUpOnce)
{
    input->HandleEvent(MouseButton(true, 100, 200));
    Frames(1);
    ASSERT_EQ(Input::Fingers().size(), 1u);
    const Finger* f = Input::GetFinger(0);
    ASSERT_NE(f, nullptr);
    EXPECT_TRUE(f->down);
    EXPECT_TRUE(f->set);
    EXPECT_FALSE(f->up);
    // SDL counts y from the top, and the screen is 1280 high: 1280 - 200 = 1080.
    ExpectAt(*f, {100, 1080}); // y from the bottom
    EXPECT_EQ(Take(), (Events{"down0@1", "set0@1"}));

    Frames(2);
    EXPECT_FALSE(Input::GetFinger(0)->down);
    EXPECT_EQ(Take(), (Events{"set0@2", "set0@3"}));

    input->HandleEvent(MouseMotion(150, 300));
    Frames(1);
    f = Input::GetFinger(0);
    ExpectAt(*f, {150, 980});
    // The last position is that of the frame before, while the start position stays where the
    // finger went down. Age is 0 in the frame of the press, so in frame 4 it is 3/60 s.
    EXPECT_FLOAT_EQ(f->lastScreenPosition.y, 1080);
    EXPECT_FLOAT_EQ(f->startScreenPosition.x, 100);
    EXPECT_NEAR(f->age, 3.0 / 60.0, 1e-9);

    // The release carries its own position, which the finger takes over although no motion event
    // came before it.
    input->HandleEvent(MouseButton(false, 160, 300));
    Frames(1);
    f = Input::GetFinger(0);
    ASSERT_NE(f, nullptr);
    // A lifted finger stays in the list for one frame, with up set and set cleared, and is gone in
    // the next.
    EXPECT_TRUE(f->up);
    EXPECT_FALSE(f->set);
    ExpectAt(*f, {160, 980});
    Frames(1);
    EXPECT_TRUE(Input::Fingers().empty());
    EXPECT_EQ(Take(), (Events{"set0@4", "up0@5"}));
}

TEST_F(InputTest, DownAndUpBetweenTwoFramesStillShowTheFingerDownForAFrame)
{
    // A release in the same frame as its press is put off to the next one, or the press would
    // never be seen. Events behind it wait as well to keep their order, so the key goes down in
    // frame 2 and up in frame 3.
    input->HandleEvent(MouseButton(true, 10, 10));
    input->HandleEvent(MouseButton(false, 10, 10));
    input->HandleEvent(Key(true, SDL_SCANCODE_A));
    input->HandleEvent(Key(false, SDL_SCANCODE_A));
    Frames(1);
    EXPECT_FALSE(Input::GetKeyDown(SDL_SCANCODE_A)); // queued behind the mouse's up
    Frames(1);
    EXPECT_TRUE(Input::GetKeyDown(SDL_SCANCODE_A));
    EXPECT_TRUE(Input::GetKey(SDL_SCANCODE_A));
    Frames(1);
    EXPECT_TRUE(Input::GetKeyUp(SDL_SCANCODE_A));
    EXPECT_FALSE(Input::GetKey(SDL_SCANCODE_A));
    Frames(1);
    EXPECT_FALSE(Input::GetKeyUp(SDL_SCANCODE_A));
    EXPECT_EQ(Take(), (Events{"down0@1", "set0@1", "up0@2"}));
}

TEST_F(InputTest, TouchFingersFollowTheMouseAndMapToScreenPixels)
{
    // Touch coordinates are fractions of the screen with y from the top. On 720 x 1280 this gives
    // x = 0.25 * 720 = 180 and y = 0.75 * 1280 = 960. The number 77 is SDL's id, not the finger
    // index.
    input->HandleEvent(Touch(SDL_FINGERDOWN, 77, 0.25f, 0.25f));
    input->HandleEvent(Touch(SDL_FINGERDOWN, 78, 0.5f, 1.0f));
    Frames(1);
    ASSERT_EQ(Input::Fingers().size(), 2u);
    ExpectAt(*Input::GetFinger(1), {180, 960});
    ExpectAt(*Input::GetFinger(2), {360, 0});
    Frames(1);
    // Two fingers held: two finger-set events every frame.
    EXPECT_EQ(Take(), (Events{"down1@1", "down2@1", "set1@1", "set2@1", "set1@2", "set2@2"}));

    input->HandleEvent(Touch(SDL_FINGERMOTION, 78, 0.75f, 0.5f));
    input->HandleEvent(Touch(SDL_FINGERUP, 77, 0.25f, 0.25f));
    // Frame 3 applies both the motion and the release, and frame 4 removes the lifted finger,
    // which frees index 1.
    Frames(2);
    ExpectAt(*Input::GetFinger(2), {540, 640});
    EXPECT_EQ(Input::GetFinger(1), nullptr);
    // A new touch takes the lowest free index again.
    input->HandleEvent(Touch(SDL_FINGERDOWN, 90, 0.0f, 0.0f));
    Frames(1);
    ExpectAt(*Input::GetFinger(1), {0, 1280});
    EXPECT_EQ(Take(), (Events{"set2@3", "up1@3", "set2@4", "down1@5", "set1@5", "set2@5"}));
}

TEST_F(InputTest, WithMultiTouchOffASecondFingerIsNotInput)
{
    Input::SetMultiTouchEnabled(false);
    input->HandleEvent(Touch(SDL_FINGERDOWN, 77, 0.25f, 0.25f));
    // Dropped for good because finger 77 is already down: its later motion and release yield no
    // events either.
    input->HandleEvent(Touch(SDL_FINGERDOWN, 78, 0.5f, 1.0f));
    Frames(1);
    input->HandleEvent(Touch(SDL_FINGERMOTION, 78, 0.75f, 0.5f));
    input->HandleEvent(Touch(SDL_FINGERUP, 78, 0.75f, 0.5f));
    Frames(2);
    input->HandleEvent(Touch(SDL_FINGERUP, 77, 0.25f, 0.25f));
    Frames(1);
    // Once the first is up, the next touch counts again.
    input->HandleEvent(Touch(SDL_FINGERDOWN, 79, 0.5f, 0.5f));
    Frames(1);
    EXPECT_EQ(Take(), (Events{"down1@1", "set1@1", "set1@2", "set1@3", "up1@4", "down1@5", "set1@5"}));
    Input::SetMultiTouchEnabled(true);
}

TEST_F(InputTest, SdlsCopiesOfTouchesAsMouseAndOfClicksAsTouchesAreNotCountedTwice)
{
    input->HandleEvent(Touch(SDL_FINGERDOWN, 5, 0.5f, 0.5f));
    // SDL can send a touch again as a mouse event and a click again as a touch, marked by these
    // special ids. Counting the copies would give extra fingers.
    input->HandleEvent(MouseButton(true, 360, 640, SDL_TOUCH_MOUSEID));
    input->HandleEvent(MouseButton(true, 20, 20));
    input->HandleEvent(Touch(SDL_FINGERDOWN, 0, 0.1f, 0.1f, SDL_MOUSE_TOUCHID));
    // Only the left button acts as a finger, so this click neither adds one nor moves finger 0
    // from (20, 20).
    input->HandleEvent(MouseButton(true, 30, 30, 0, SDL_BUTTON_RIGHT));
    Frames(1);
    ASSERT_EQ(Input::Fingers().size(), 2u);
    ExpectAt(*Input::GetFinger(0), {20, 1260});
    ExpectAt(*Input::GetFinger(1), {360, 640});
}

TEST_F(InputTest, SpaceTapsFingerZeroAtTheScreenCentre)
{
    Screen::SetSize(1080, 1920);
    input->HandleEvent(Key(true, SDL_SCANCODE_SPACE));
    Frames(1);
    ASSERT_NE(Input::GetFinger(0), nullptr);
    // Space has no position of its own, so it uses the middle of the current screen size: 1080 / 2
    // and 1920 / 2.
    ExpectAt(*Input::GetFinger(0), {540, 960});
    EXPECT_TRUE(Input::GetKeyDown(SDL_SCANCODE_SPACE));
    input->HandleEvent(Key(true, SDL_SCANCODE_SPACE, true)); // auto-repeat taps nothing
    Frames(1);
    input->HandleEvent(Key(false, SDL_SCANCODE_SPACE));
    Frames(1);
    EXPECT_TRUE(Input::GetFinger(0)->up);
    EXPECT_EQ(Take(), (Events{"down0@1", "set0@1", "set0@2", "up0@3"}));

    // While the mouse holds finger 0, Space neither moves nor lifts it.
    input->HandleEvent(MouseButton(true, 10, 10));
    input->HandleEvent(Key(true, SDL_SCANCODE_SPACE));
    Frames(1);
    input->HandleEvent(Key(false, SDL_SCANCODE_SPACE));
    Frames(2);
    ASSERT_NE(Input::GetFinger(0), nullptr);
    EXPECT_TRUE(Input::GetFinger(0)->set);
    // Still the mouse's position, 1920 - 10 = 1910, and not the centre: the source that holds a
    // finger keeps it until it lets go.
    ExpectAt(*Input::GetFinger(0), {10, 1910});
}

TEST_F(InputTest, EscapeAndTheBackButtonSetBackPressedForOneFrame)
{
    for (SDL_Scancode key : {SDL_SCANCODE_ESCAPE, SDL_SCANCODE_AC_BACK}) {
        SCOPED_TRACE(key);
        EXPECT_FALSE(Input::BackPressed());
        input->HandleEvent(Key(true, key));
        Frames(1);
        EXPECT_TRUE(Input::BackPressed());
        // The repeat flag is set, so this is no new press: the key still reads as held, but
        // BackPressed must not fire again.
        input->HandleEvent(Key(true, key, true));
        Frames(1);
        EXPECT_FALSE(Input::BackPressed());
        EXPECT_TRUE(Input::GetKey(key));
        input->HandleEvent(Key(false, key));
        Frames(1);
        EXPECT_FALSE(Input::BackPressed());
    }
}

// With y from the bottom and a height of 1280, the top quarter begins at 960.
bool TopQuarterIsUi(Vector2 p) { return p.y > 960; }

TEST_F(InputTest, StartedOverUiIsKeptWhileOverUiFollowsTheFinger)
{
    SetUiHitTest(TopQuarterIsUi);
    // Injected positions are already in pixels from the bottom, unlike mouse events, so 1200 lies
    // in the UI area without being flipped.
    input->InjectFingerDown(1, {100, 1200}); // on a button
    input->InjectFingerDown(2, {100, 100});  // on the play area
    Frames(1);
    EXPECT_TRUE(Input::GetFinger(1)->startedOverGui);
    EXPECT_TRUE(Input::GetFinger(1)->isOverGui);
    EXPECT_FALSE(Input::GetFinger(2)->startedOverGui);

    // The two fingers swap areas. Where each started is fixed at the press, while being over the
    // UI is worked out again from the current position.
    input->InjectFingerMove(1, {100, 100});
    input->InjectFingerMove(2, {100, 1200});
    Frames(1);
    const Finger* fromUi = Input::GetFinger(1);
    const Finger* ontoUi = Input::GetFinger(2);
    EXPECT_TRUE(fromUi->startedOverGui);
    EXPECT_FALSE(fromUi->isOverGui);
    EXPECT_FALSE(ontoUi->startedOverGui);
    EXPECT_TRUE(ontoUi->isOverGui);

    struct Case {
        bool ignoreStarted, ignoreOver;
        std::vector<int> indexes;
    };
    // Finger 1 started on the UI and finger 2 is on it now, so each filter alone removes one of
    // them and both together leave none.
    for (const Case& c :
         {Case{false, false, {1, 2}}, Case{true, false, {2}}, Case{false, true, {1}}, Case{true, true, {}}}) {
        std::vector<int> got;
        for (const Finger& f : Gestures::GetFingers(c.ignoreStarted, c.ignoreOver)) got.push_back(f.index);
        EXPECT_EQ(got, c.indexes) << c.ignoreStarted << c.ignoreOver;
    }
}

TEST_F(InputTest, InjectedFingersDoNotTakeAFingerAnotherSourceHolds)
{
    input->HandleEvent(MouseButton(true, 50, 50));
    // The mouse already holds index 0, so this press is ignored, and so is the release below,
    // which would otherwise lift the mouse's finger.
    input->InjectFingerDown(0, {400, 400});
    Frames(1);
    input->InjectFingerUp(0);
    Frames(1);
    ASSERT_NE(Input::GetFinger(0), nullptr);
    EXPECT_TRUE(Input::GetFinger(0)->set);
    ExpectAt(*Input::GetFinger(0), {50, 1230});
}

TEST_F(InputTest, TypedTextGoesToTheTextSink)
{
    std::vector<std::string> typed;
    input->SetTextSink([&](const std::string& text) { typed.push_back(text); });
    SDL_Event e{};
    e.type = SDL_TEXTINPUT;
    // The event's text is a fixed array, so the copy is bounded by its size. The bytes after "h"
    // are one two-byte UTF-8 character, which must reach the sink whole.
    std::snprintf(e.text.text, sizeof(e.text.text), "%s", "h\xc3\xa9");
    input->HandleEvent(e);
    EXPECT_TRUE(typed.empty()); // in the next frame's input, not at once
    Frames(1);
    EXPECT_EQ(typed, (std::vector<std::string>{"h\xc3\xa9"}));
}

} // namespace
