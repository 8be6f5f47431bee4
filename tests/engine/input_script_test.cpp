/*
 * Covers how script text becomes touches, how touches become ordered finger steps, and how those
 * steps reach the engine frame by frame. The first two tests feed tables of text to Parse, whose
 * result holds a script on success and an error message on failure. The third builds a script by
 * calls and reads its steps without an engine. The last plays a parsed script through the
 * InputTest fixture, whose recorder stamps the events with frame numbers.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/input/Input.h"
#include "engine/input/ScriptedInput.h"
#include "tests/engine/input_test_helpers.h"

using namespace engine;
using namespace inputtest;

namespace {

using Touch = ScriptedInput::Touch;

TEST(ScriptedInputParse, GoodTexts)
{
    struct Case {
        std::string text;
        std::vector<Touch> touches;
    };
    // A tap is stored with duration 0, and a touch without a second '@' keeps an empty position
    // rather than a default point.
    const std::vector<Case> cases = {
        {"", {}},
        {"  ", {}},
        {"tap@1.5", {{1.5, 0.0, std::nullopt}}},
        {"tap@0", {{0.0, 0.0, std::nullopt}}},
        {"hold@3:0.8", {{3.0, 0.8, std::nullopt}}},
        {"tap@4.2@360x640", {{4.2, 0.0, Vector2(360, 640)}}},
        {"hold@2:0.25@10.5x0", {{2.0, 0.25, Vector2(10.5f, 0)}}},
        {"tap@1.5,hold@3:0.8,tap@4.2@360x640",
         {{1.5, 0.0, std::nullopt}, {3.0, 0.8, std::nullopt}, {4.2, 0.0, Vector2(360, 640)}}},
        {" tap@1 , hold@2:1 ", {{1.0, 0.0, std::nullopt}, {2.0, 1.0, std::nullopt}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const ScriptParseResult parsed = ScriptedInput::Parse(c.text);
        ASSERT_TRUE(parsed.script) << parsed.error;
        const auto& touches = parsed.script->Touches();
        ASSERT_EQ(touches.size(), c.touches.size());
        for (std::size_t i = 0; i < touches.size(); ++i) {
            EXPECT_DOUBLE_EQ(touches[i].at, c.touches[i].at);
            EXPECT_DOUBLE_EQ(touches[i].duration, c.touches[i].duration);
            // Presence has to match before the coordinates are compared, or an empty optional
            // could be read below.
            ASSERT_EQ(touches[i].position.has_value(), c.touches[i].position.has_value());
            if (touches[i].position) {
                EXPECT_FLOAT_EQ(touches[i].position->x, c.touches[i].position->x);
                EXPECT_FLOAT_EQ(touches[i].position->y, c.touches[i].position->y);
            }
        }
    }
}

TEST(ScriptedInputParse, BadTextsNameTheBadItemAndWhy)
{
    struct Case {
        std::string text;
        std::string message; // a part of the error
    };
    const std::vector<Case> cases = {
        {"tap", "item 1 \"tap\": the time is missing"},
        {"tap@", "item 1 \"tap@\": the time is missing"},
        {"tap@soon", "the time \"soon\" is not a number"},
        {"tap@1s", "the time \"1s\" is not a number"},
        {"tap@-1", "the time is negative"},
        {"tap@inf", "the time \"inf\" is not a number"},
        {"tap@nan", "is not a number"},
        {"tap@1:0.5", "a tap takes no duration"},
        {"tap@1,hold@3", "item 2 \"hold@3\": a hold needs a duration"},
        {"hold@3:0", "the duration must be above 0"},
        {"hold@3:-1", "the duration must be above 0"},
        {"hold@3:long", "the duration \"long\" is not a number"},
        {"hold@3:1:2", "a hold needs a duration"},
        {"swipe@1", "unknown action \"swipe\""},
        {"TAP@1", "unknown action \"TAP\""},
        {"tap@1@360", "the position \"360\" is not XxY"},
        {"tap@1@360x", "is not XxY"},
        {"tap@1@-5x10", "the position is negative"},
        {"tap@1@1x2@3", "too many '@'"},
        {"tap@1,", "item 2 \"\": the item is empty"},
        {"tap@1,,tap@2", "item 2 \"\": the item is empty"},
        {std::string(70000, ' '), "longer than 65536 characters"},
    };
    for (const Case& c : cases) {
        // The cut keeps the case of 70000 spaces from filling the test output.
        SCOPED_TRACE(c.text.substr(0, 40));
        const ScriptParseResult parsed = ScriptedInput::Parse(c.text);
        EXPECT_FALSE(parsed.script);
        EXPECT_NE(parsed.error.find(c.message), std::string::npos) << parsed.error;
    }
}

TEST(ScriptedInputSteps, OverlappingTouchesTakeTheNextFreeFinger)
{
    ScriptedInput script;
    // The touches are added out of time order and the steps come back sorted. The hold keeps
    // finger 0 from 1.0 to 3.0, so the two taps at 2.0 get fingers 1 and 2: both downs precede
    // both ups, which leaves finger 1 still busy for the second tap. By 3.5 finger 0 is free
    // again.
    script.Hold(1.0, 2.0).Tap(0.5).Tap(2.0).Tap(2.0).Hold(3.5, 1.0);
    std::vector<std::string> got;
    for (const auto& s : script.Steps())
        got.push_back((s.phase == ScriptedInput::Step::Phase::Down ? "down" : "up") + std::to_string(s.finger) + "@" +
                      std::to_string(s.at).substr(0, 3));
    EXPECT_EQ(got, (std::vector<std::string>{"down0@0.5", "up0@0.5", "down0@1.0", "down1@2.0", "down2@2.0", "up1@2.0",
                                             "up2@2.0", "up0@3.0", "down0@3.5", "up0@4.5"}));
}

TEST_F(InputTest, AScriptedTapGoesDownAndUpOnTheFramesOfItsTime)
{
    input->SetScript(ScriptedInput::Parse("tap@0.5,hold@1:0.5@100x200").script.value());
    // At 60 frames a second 0.5 s is frame 30, so frame 29 is the last one that must stay silent.
    Frames(29);
    EXPECT_TRUE(Take().empty());
    Frames(1);
    ASSERT_NE(Input::GetFinger(0), nullptr);
    EXPECT_FLOAT_EQ(Input::GetFinger(0)->screenPosition.x, 360); // the centre
    EXPECT_FLOAT_EQ(Input::GetFinger(0)->screenPosition.y, 640);
    // A tap has no duration but still spans two frames, down on 30 and up on 31, so game code gets
    // one frame with the finger held.
    Frames(1);
    EXPECT_EQ(Take(), (Events{"down0@30", "set0@30", "up0@31"}));

    Frames(29); // to frame 60, one second
    EXPECT_FLOAT_EQ(Input::GetFinger(0)->screenPosition.y, 200);
    // The hold lasts 0.5 s, or 30 frames. Sets come on frames 60 to 89, which makes 30, and frame
    // 90 brings the up without a set.
    Frames(30);
    const Events events = Take();
    ASSERT_FALSE(events.empty());
    EXPECT_EQ(events.front(), "down0@60");
    EXPECT_EQ(events.back(), "up0@90");
    EXPECT_EQ(std::count_if(events.begin(), events.end(), [](const std::string& e) { return e.starts_with("set"); }),
              30);
    EXPECT_TRUE(input->ScriptFinished());
}

} // namespace
