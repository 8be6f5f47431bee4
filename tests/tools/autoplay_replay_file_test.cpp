/*
 * Pins down the replay file format from both directions. One test fills a ReplayFile, saves it and
 * compares what Load() brings back; the others write JSON by hand into the test's private
 * directory and load that. A refused file gives an empty result and a reason in the error string,
 * and the tests check both. Three rules run through the cases: numbers stay in range, entries stay
 * in frame order, and nothing lies beyond the recording's frames.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "tests/support/TestSupport.h"
#include "tools/autoplay/ReplayFile.h"

namespace {

class ReplayFiles : public testsupport::EngineTest {
protected:
    std::string Path(const std::string& name) const { return DataDir() + "/" + name; }
    std::string Write(const std::string& name, const std::string& text) const
    {
        // The temporary stream is destroyed at the end of this statement, which flushes and closes
        // the file before its path is handed to Load(). Opening it also empties an existing file,
        // so one name can be reused.
        std::ofstream(Path(name)) << text;
        return Path(name);
    }
};

TEST_F(ReplayFiles, KeepEverythingARunNeedsToRepeat)
{
    // The fields get values other than zero or empty, so one that Save() or Load() dropped and
    // that fell back to such a value would show up below.
    ReplayFile file;
    file.seed = 77;
    file.level = 3;
    file.controlType = "Hold";
    file.player = "careful";
    file.planned = true;
    file.lastFinishedLevel = 12;
    file.coins = 40;
    file.powerupCounted = 3;
    file.leadModel = 4;
    // Bits 0, 1 and 4 are set, which is 19 as a plain number.
    file.garageOwned = 0b10011;
    file.garage = true;
    // The last event below is at frame 60, which leaves 40 frames without one. That is shorter
    // than the 60 frames between two state lines, so the recording counts as complete.
    file.frames = 100; // its events show the game running to the end
    file.frameTimes = {0.016, 0.017, 0.05};
    // Frame 8 appears twice because two answers can arrive in one frame: the list must not go
    // backwards, but it may repeat. The last entry, 40, is below the 100 recorded frames.
    file.handovers = {{7, 8, 8, 40}};
    // Two inputs share frame 30. Their kinds are compared by position further down, so swapping
    // them on the way through the file would fail the test.
    file.inputs = {
        {.frame = 10, .kind = PlayerInput::Kind::Play, .level = 4, .seed = 78},
        {.frame = 20, .kind = PlayerInput::Kind::FingerDown, .finger = 1, .position = {360.5f, 640.0f}},
        {.frame = 21, .kind = PlayerInput::Kind::FingerUp, .finger = 1, .position = {360.5f, 640.0f}},
        {.frame = 30, .kind = PlayerInput::Kind::Powerup},
        {.frame = 30, .kind = PlayerInput::Kind::Tap},
        {.frame = 50, .kind = PlayerInput::Kind::Garage},
        {.frame = 51, .kind = PlayerInput::Kind::GarageNext},
        {.frame = 52, .kind = PlayerInput::Kind::GarageAction},
        {.frame = 53, .kind = PlayerInput::Kind::GarageClose},
    };
    file.events = {{5, "Game: Play level 4 - Levels/Level04"}, {60, "state 00ff00ff00ff00ff"}};
    file.results = {"careful 78 ..."};
    std::string error;
    ASSERT_TRUE(file.Save(Path("run.json"), error)) << error;

    auto back = ReplayFile::Load(Path("run.json"), error);
    ASSERT_TRUE(back) << error;
    EXPECT_EQ(back->seed, file.seed);
    EXPECT_EQ(back->level, file.level);
    EXPECT_EQ(back->controlType, "Hold");
    EXPECT_EQ(back->player, "careful");
    EXPECT_TRUE(back->planned);
    EXPECT_EQ(back->lastFinishedLevel, 12);
    EXPECT_EQ(back->coins, 40);
    EXPECT_EQ(back->powerupCounted, 3);
    EXPECT_EQ(back->leadModel, 4) << "the garage's lead car, or the convoy would not repeat";
    EXPECT_EQ(back->garageOwned, 0b10011) << "the garage the bot shops in";
    EXPECT_TRUE(back->garage) << "and whether its wins earned the coins to";
    EXPECT_EQ(back->frames, 100);
    EXPECT_EQ(back->frameTimes, file.frameTimes);
    EXPECT_EQ(back->handovers, file.handovers) << "the frames the services' answers came in";
    // Stops the test on a different length, since the loop and the checks after it index into the
    // loaded list.
    ASSERT_EQ(back->inputs.size(), file.inputs.size());
    for (std::size_t i = 0; i < file.inputs.size(); ++i) {
        EXPECT_EQ(back->inputs[i].frame, file.inputs[i].frame) << i;
        EXPECT_EQ(back->inputs[i].kind, file.inputs[i].kind) << i;
    }
    EXPECT_EQ(back->inputs[0].level, 4);
    EXPECT_EQ(back->inputs[0].seed, 78u);
    EXPECT_EQ(back->inputs[1].finger, 1);
    // 360.5 has an exact binary form, so writing it as text and reading it back loses nothing.
    EXPECT_FLOAT_EQ(back->inputs[1].position.x, 360.5f);
    EXPECT_EQ(back->events, file.events);
    EXPECT_EQ(back->results, file.results);
}

// A recording from before the handovers were kept lets them run as they come; an empty list holds
// every one back.
TEST_F(ReplayFiles, TellAnOlderRecordingFromOneWithoutHandovers)
{
    // The closing brace is left off so that each text can either end the object or add a handovers
    // key first.
    const std::string head = R"({"format": "lanedash-replay", "version": 1, "frames": 10, "inputs": [])";
    std::string error;
    auto older = ReplayFile::Load(Write("older.json", head + "}"), error);
    ASSERT_TRUE(older) << error;
    EXPECT_FALSE(older->handovers);
    auto none = ReplayFile::Load(Write("none.json", head + R"(, "handovers": []})"), error);
    ASSERT_TRUE(none) << error;
    // The first check asks whether the list was present at all, the one after it whether it is
    // empty; a missing key and an empty list have to stay distinguishable.
    ASSERT_TRUE(none->handovers);
    EXPECT_TRUE(none->handovers->empty());
}

TEST_F(ReplayFiles, RefuseWhatTheyCannotReplayAndSayWhy)
{
    // Unlike the head in the test above, this one ends in a comma and leaves the object open, so a
    // case supplies only the remaining keys and the closing brace.
    const std::string head = R"({"format": "lanedash-replay", "version": 1, "frames": 10, )";
    struct Case {
        const char* text;
        // Part of the expected message, so an entry may give just its beginning or its telling
        // words.
        const char* reason;
    };
    // A text that starts with a brace is a whole document; the others continue the head and so
    // have 10 frames, numbered 0 to 9. That is why a handover at frame 10 is already refused. The
    // top value of garageOwned, 2147483647, has bits 0 to 30 set, matching leadModel's highest
    // value of 30. The last finished level ends at 999999, so the level after it is still within
    // the 1000000 allowed for level.
    const Case cases[] = {
        {R"({"format": "something else", "version": 1, "inputs": []})", "not a replay file"},
        {R"({"format": "lanedash-replay", "version": 9, "inputs": []})", "unknown replay version"},
        {R"("inputs": [{"frame": 1, "input": "teleport"}]})", "unknown input \"teleport\""},
        {R"("inputs": [{"frame": 5, "input": "tap"}, {"frame": 4, "input": "tap"}]})", "out of frame order"},
        {R"("inputs": [{"frame": 1, "input": "finger-down", "finger": 99}]})",
         "inputs: finger: Value 99 not in range 0 to 15"},
        {R"("controlType": "Swipe", "inputs": []})", "bad control type"},
        {R"("frameTimes": [0.016, -1], "inputs": []})", "frame time out of range"},
        {R"("handovers": [4, 3], "inputs": []})", "handovers out of frame order"},
        {R"("handovers": [-1], "inputs": []})", "handovers: Value -1 not in range"},
        {R"("handovers": [10], "inputs": []})", "handovers: frame 10 is past the recording's 10 frames"},
        {R"("handovers": {"a": 1}, "inputs": []})", "handovers: expected a list"},
        {R"("handovers": 3, "inputs": []})", "handovers: expected a list"},
        {R"("progress": {"leadModel": 77}, "inputs": []})", "progress: leadModel: Value 77 not in range -1 to 30"},
        {R"("progress": {"leadModel": -2}, "inputs": []})", "progress: leadModel: Value -2 not in range -1 to 30"},
        {R"("progress": {"garageOwned": -1}, "inputs": []})",
         "progress: garageOwned: Value -1 not in range 0 to 2147483647"},
        {R"("progress": {"garage": "yes"}, "inputs": []})", "progress: garage: expected true or false"},
        {R"("inputs": [)", "parse error"},
        // Every number is range-checked as the command line checks it, whatever its size.
        {R"("level": -7, "inputs": []})", "level: Value -7 not in range 0 to 1000000"},
        {R"("level": 1.5, "inputs": []})", "level: Value 1.5 not in range 0 to 1000000"},
        {R"({"format": "lanedash-replay", "version": 1, "frames": 1e10, "inputs": []})",
         "frames: Value 10000000000.0 not in range 1 to 1000000000"},
        {R"({"format": "lanedash-replay", "version": 1, "frames": 1000000000000000000, "inputs": []})",
         "frames: Value 1000000000000000000 not in range 1 to 1000000000"},
        {R"({"format": "lanedash-replay", "version": 1, "frames": 0, "inputs": []})",
         "frames: Value 0 not in range 1 to 1000000000"},
        {R"({"format": "lanedash-replay", "version": 1, "inputs": []})", "frames: missing"},
        {R"("seed": -1, "inputs": []})", "seed: expected a seed"},
        {R"("progress": {"lastFinishedLevel": 2147483647}, "inputs": []})",
         "progress: lastFinishedLevel: Value 2147483647 not in range -1 to 999999"},
        {R"("progress": {"coins": -3}, "inputs": []})", "progress: coins: Value -3 not in range"},
        {R"("inputs": [{"frame": 1, "input": "play", "level": 4294967296}]})", "inputs: level: Value 4294967296"},
        {R"("inputs": [{"frame": 1, "input": "tap", "x": 1e300}]})", "inputs: x: expected a finite number"},
        {R"("inputs": [{"frame": 1, "input": [1, [2]]}]})", "inputs: an entry holds a nested value"},
        {R"("inputs": [{"frame": 12, "input": "tap"}]})", "inputs: frame 12 is past the recording's 10 frames"},
        {R"("inputs": 5})", "inputs: expected a list"},
        {R"("player": "a name much longer than any bot or player has", "inputs": []})", "player: longer than 32"},
        // A replay asks for no more than its recording shows: the game writes its state every 60
        // frames, so frames past the last event, or a gap between events, are refused.
        {R"({"format": "lanedash-replay", "version": 1, "frames": 2147483647, "inputs": []})",
         "frames: Value 2147483647 not in range 1 to 1000000000"},
        {R"({"format": "lanedash-replay", "version": 1, "frames": 999999999, "inputs": [],
             "events": [{"frame": 60, "event": "state 1"}]})",
         "frames: 999999999 frames, but the events end at frame 60"},
        {R"({"format": "lanedash-replay", "version": 1, "frames": 100000, "inputs": [],
             "events": [{"frame": 60, "event": "state 1"}, {"frame": 99990, "event": "state 2"}]})",
         "events: nothing recorded from frame 60 to frame 99990"},
        {R"("inputs": [], "events": [{"frame": 5, "event": "Game: a"}, {"frame": 4, "event": "Game: b"}]})",
         "events out of frame order"},
    };
    for (const Case& c : cases) {
        // For example, "level": -7, "inputs": []} becomes a version 1 document with 10 frames
        // whose only fault is the level, so the reason cannot come from anything else.
        std::string text = c.text[0] == '{' ? c.text : head + c.text;
        // Declared afresh for each case, so a message left by the case before cannot satisfy the
        // search.
        std::string error;
        EXPECT_FALSE(ReplayFile::Load(Write("bad.json", text), error)) << text;
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
    }
    // Builds 65 taps on one frame, one more than the 64 allowed. Frame 3 lies within the 10
    // recorded frames and the order never goes backwards, so only the count can be refused.
    std::string many = head + R"("inputs": [)";
    // The comma goes in front of every entry but the first, which keeps the list valid JSON.
    for (int i = 0; i < 65; ++i) many += std::string(i ? "," : "") + R"({"frame": 3, "input": "tap"})";
    std::string error;
    EXPECT_FALSE(ReplayFile::Load(Write("many.json", many + "]}"), error));
    EXPECT_NE(error.find("more than 64 inputs at frame 3"), std::string::npos) << error;
    // This name is never written, so opening it must fail, and the error has to name the file.
    EXPECT_FALSE(ReplayFile::Load(Path("missing.json"), error));
    EXPECT_NE(error.find("missing.json"), std::string::npos);
}

} // namespace
