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
        std::ofstream(Path(name)) << text;
        return Path(name);
    }
};

TEST_F(ReplayFiles, KeepEverythingARunNeedsToRepeat)
{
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
    file.frames = 900;
    file.frameTimes = {0.016, 0.017, 0.05};
    file.inputs = {
        {.frame = 10, .kind = PlayerInput::Kind::Play, .level = 4, .seed = 78},
        {.frame = 20, .kind = PlayerInput::Kind::FingerDown, .finger = 1, .position = {360.5f, 640.0f}},
        {.frame = 21, .kind = PlayerInput::Kind::FingerUp, .finger = 1, .position = {360.5f, 640.0f}},
        {.frame = 30, .kind = PlayerInput::Kind::Powerup},
        {.frame = 30, .kind = PlayerInput::Kind::Tap},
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
    EXPECT_EQ(back->frames, 900);
    EXPECT_EQ(back->frameTimes, file.frameTimes);
    ASSERT_EQ(back->inputs.size(), file.inputs.size());
    for (std::size_t i = 0; i < file.inputs.size(); ++i) {
        EXPECT_EQ(back->inputs[i].frame, file.inputs[i].frame) << i;
        EXPECT_EQ(back->inputs[i].kind, file.inputs[i].kind) << i;
    }
    EXPECT_EQ(back->inputs[0].level, 4);
    EXPECT_EQ(back->inputs[0].seed, 78u);
    EXPECT_EQ(back->inputs[1].finger, 1);
    EXPECT_FLOAT_EQ(back->inputs[1].position.x, 360.5f);
    EXPECT_EQ(back->events, file.events);
    EXPECT_EQ(back->results, file.results);
}

TEST_F(ReplayFiles, RefuseWhatTheyCannotReplayAndSayWhy)
{
    const std::string head = R"({"format": "lanedash-replay", "version": 1, "frames": 10, )";
    struct Case {
        const char* text;
        const char* reason;
    };
    const Case cases[] = {
        {R"({"format": "something else", "version": 1, "inputs": []})", "not a replay file"},
        {R"({"format": "lanedash-replay", "version": 9, "inputs": []})", "unknown replay version"},
        {R"("inputs": [{"frame": 1, "input": "teleport"}]})", "unknown input \"teleport\""},
        {R"("inputs": [{"frame": 5, "input": "tap"}, {"frame": 4, "input": "tap"}]})", "out of frame order"},
        {R"("inputs": [{"frame": 1, "input": "finger-down", "finger": 99}]})", "finger index out of range"},
        {R"("controlType": "Swipe", "inputs": []})", "bad control type"},
        {R"("frameTimes": [0.016, -1], "inputs": []})", "frame time out of range"},
        {R"("progress": {"leadModel": 77}, "inputs": []})", "bad lead model"},
        {R"("progress": {"leadModel": -2}, "inputs": []})", "bad lead model"},
        {R"("inputs": [)", "parse error"},
    };
    for (const Case& c : cases) {
        std::string text = c.text[0] == '{' ? c.text : head + c.text;
        std::string error;
        EXPECT_FALSE(ReplayFile::Load(Write("bad.json", text), error)) << text;
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
    }
    std::string error;
    EXPECT_FALSE(ReplayFile::Load(Path("missing.json"), error));
    EXPECT_NE(error.find("missing.json"), std::string::npos);
}

} // namespace
