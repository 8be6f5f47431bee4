// The mesh draw states a launch used, kept for the next one to warm while it waits.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "engine/render/DrawStateList.h"
#include "engine/render/GlBackend.h"
#include "tests/support/TestSupport.h"

using namespace engine;
using engine::gl::DrawStateList;
using engine::gl::MeshDrawState;

namespace {

// Binary mode keeps the bytes as they are, so two reads can be compared exactly. A file that
// cannot be opened reads as an empty string.
std::string ReadText(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The stream is a temporary that closes at the end of the statement, so the text is in the file
// before the caller opens it again.
void WriteText(const std::string& path, const std::string& text)
{
    std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
}

// Three distinct states, the last with default values throughout; the file test below counts on
// getting 3 back.
std::set<MeshDrawState> SomeStates()
{
    MeshDrawState lit;
    lit.features = gl::Lit | gl::Shadows | gl::Fog;
    MeshDrawState sprite;
    sprite.features = gl::Textured | gl::Fog;
    sprite.blended = sprite.twoSided = sprite.linearTexture = sprite.powerOfTwoWidth = true;
    return {lit, sprite, MeshDrawState{}};
}

TEST(DrawStateListText, StatesWrittenAreReadBackAndDamagedTextsAreRefused)
{
    const std::set<MeshDrawState> states = SomeStates();
    const std::string text = DrawStateList::Format(states);
    const auto read = DrawStateList::Parse(text);
    ASSERT_TRUE(read);
    // Compared as sets, so the order in which Parse returns the states does not matter.
    EXPECT_EQ(std::set<MeshDrawState>(read->begin(), read->end()), states);
    // An empty list is valid and must be told apart from a refusal: the result holds a value, and
    // that value is empty.
    ASSERT_TRUE(DrawStateList::Parse(DrawStateList::Format({})));
    EXPECT_TRUE(DrawStateList::Parse(DrawStateList::Format({}))->empty());

    // With a good header in front, the rows that use it can be refused just for their line. A line
    // has six fields, so the rows with five and seven miss on either side.
    const std::string header = "lanedash draw states 1\n";
    const struct {
        const char* what;
        std::string text;
    } refused[] = {
        {"empty", ""},
        {"another header", "lanedash draw states 2\n0 0 0 0 0 0\n"},
        {"cut short", text.substr(0, text.size() - 1)},
        {"a feature beyond the variants", header + "64 0 0 0 0 0\n"},
        {"a negative feature", header + "-1 0 0 0 0 0\n"},
        {"a flag that is not 0 or 1", header + "1 0 2 0 0 0\n"},
        {"a field missing", header + "1 0 0 0 0\n"},
        {"a field too many", header + "1 0 0 0 0 0 0\n"},
        {"not a number", header + "lit 0 0 0 0 0\n"},
        {"an empty line", header + "\n"},
    };
    for (const auto& c : refused) EXPECT_FALSE(DrawStateList::Parse(c.text)) << c.what;
}

class DrawStateListFile : public testsupport::EngineTest {};

TEST_F(DrawStateListFile, AFileIsKeptWholeAndADamagedOrHugeOneIsIgnoredWithALineAndWrittenAgain)
{
    const std::string path = testsupport::MakeTempDir("draw-states") + "/draw-states.cache";
    EXPECT_TRUE(DrawStateList(path).Remembered().empty()) << "none yet";
    DrawStateList first(path);
    ASSERT_TRUE(first.Save(SomeStates()));
    EXPECT_FALSE(std::filesystem::exists(path + ".tmp"));
    // A new object has nothing in memory, so these three states must have come from the file.
    EXPECT_EQ(DrawStateList(path).Remembered().size(), 3u);
    // The same states again: the file is left as it is.
    const auto written = std::filesystem::last_write_time(path);
    DrawStateList same(path);
    EXPECT_TRUE(same.Save(SomeStates()));
    EXPECT_EQ(std::filesystem::last_write_time(path), written);

    const std::string good = ReadText(path);
    // The first text loses its second half. The second keeps the whole good text but puts 102400
    // newlines before it, so a valid tail must not rescue it.
    for (const std::string& bad : {good.substr(0, good.size() / 2), std::string(100 * 1024, '\n') + good}) {
        WriteText(path, bad);
        // Cleared on each pass, or the line logged for the first bad text would satisfy the check
        // for the second.
        LogSink().Clear();
        DrawStateList damaged(path);
        EXPECT_TRUE(damaged.Remembered().empty());
        EXPECT_TRUE(LogSink().Contains("is not a list of draw states; writing it again"));
        ASSERT_TRUE(damaged.Save(SomeStates()));
        // Saving the same states gives the same bytes, so the repaired file can be compared with
        // the good one directly.
        EXPECT_EQ(ReadText(path), good);
    }
    // Nowhere to write: a line, and nothing left behind.
    DrawStateList nowhere(path + ".missing-folder/draw-states.cache");
    LogSink().Clear();
    EXPECT_FALSE(nowhere.Save(SomeStates()));
    EXPECT_TRUE(LogSink().Contains("cannot write the draw states"));
}

class RenderedDrawStates : public testsupport::DrawingTest<> {};

TEST_F(RenderedDrawStates, TheStatesALaunchUsedAreWarmedByTheNext)
{
    const std::string dir = testsupport::MakeTempDir("draw-states-backend");
    const std::string cache = dir + "/programs.cache";
    std::string error;
    {
        // The inner scope destroys this backend before the file is read and the next backend is
        // made, as if the first launch had ended.
        auto backend = MakeGlBackend(error, cache);
        ASSERT_NE(backend, nullptr) << error;
        EXPECT_FALSE(backend->WarmRemembered(1.0)) << "a first launch has none";
        DrawItem item;
        item.mesh = std::make_shared<Mesh>();
        item.mesh->vertices = {{-1, -1, 0}, {-1, 1, 0}, {1, -1, 0}};
        item.mesh->indices = {0, 1, 2};
        item.mesh->MarkChanged();
        item.surface.shader = ShaderKind::Transparent;
        item.twoSided = true;
        backend->Warm({item}, LightView{});
    }
    // The list lies beside the program cache, in the same folder and under a name of its own.
    const DrawStateList kept(dir + "/draw-states.cache");
    ASSERT_EQ(kept.Remembered().size(), 1u);
    EXPECT_TRUE(kept.Remembered().front().twoSided);
    auto next = MakeGlBackend(error, cache);
    ASSERT_NE(next, nullptr) << error;
    // No time at all still warms one state a call.
    EXPECT_FALSE(next->WarmRemembered(0.0));
    // One state was remembered and the call before dealt with it, so more time finds nothing left
    // to do.
    EXPECT_FALSE(next->WarmRemembered(1.0));
}

} // namespace
