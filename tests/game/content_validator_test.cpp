/*
 * Runs the ContentValidator over a small valid set of game data and then over damaged copies of
 * it, checking that the damage is reported at the right file and field. The fixture copies the
 * data to a temporary folder and points the engine's resources directory there, so edits never
 * touch the checked-in files. A test alters the copy through Patch or by deleting a file, calls
 * Run, and searches the returned problems. The last test covers the command form, which prints the
 * problems and returns an exit code.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/app/Application.h"
#include "engine/resources/Resources.h"
#include "game/content/ContentValidator.h"
#include "tests/support/TestSupport.h"

namespace {

namespace fs = std::filesystem;

/// tests/game/fixtures/content: the smallest content that passes, copied to a temporary folder so
/// each case can break one thing in it: a book of one level with a crossing and a scenery piece,
/// a car, a traffic car on layers that collide, three reskin items and the fixed levels' combos.
class ContentValidation : public testsupport::EngineTest {
protected:
    ContentValidation()
        : previous(engine::Application::ResourcesDirectory()), folder(testsupport::MakeTempDir("content"))
    {
        // The copy has to be complete before the resources directory is switched to it, since
        // lookups resolve against that directory from then on.
        fs::copy(testsupport::TestsDirectory() / "game" / "fixtures" / "content", folder, fs::copy_options::recursive);
        engine::Application::SetResourcesDirectory(folder);
    }
    ~ContentValidation() override
    {
        // The directory is process-wide state and must be put back for later tests. The cache is
        // emptied too, because assets loaded from the temporary folder would otherwise outlive it.
        engine::Application::SetResourcesDirectory(previous);
        engine::Resources::ClearCache();
        // The error_code overload reports a failed delete through ec in place of an exception,
        // which would end the process if it escaped a destructor.
        std::error_code ec;
        fs::remove_all(folder, ec);
    }

    /// Writes `value` (JSON text) at the JSON pointer inside one file of the copy.
    void Patch(const std::string& file, const std::string& pointer, const std::string& value)
    {
        // The document is read whole, changed in memory and written back. Both streams are
        // temporaries that close at the end of their statements, so the file is free for rewriting
        // and fully flushed before the validator opens it.
        const fs::path path = fs::path(folder) / file;
        nlohmann::json json = nlohmann::json::parse(std::ifstream(path));
        // The value is parsed as JSON, so a string must carry its own quotes: "three" in quotes is
        // a string, while 1 is a number. Assigning through the pointer replaces what is there and
        // creates an object member that does not exist yet, so a misspelt last key would add a
        // field without failing.
        json[nlohmann::json::json_pointer(pointer)] = nlohmann::json::parse(value);
        std::ofstream(path) << json.dump(1);
    }

    static std::string Describe(const std::vector<ContentValidator::Problem>& problems)
    {
        // Lists one problem per line for failure messages, with a placeholder for an empty list so
        // that the message still says what was found.
        std::string text;
        for (const auto& problem : problems) text += "\n  " + problem.ToString();
        return text.empty() ? "\n  (no problem)" : text;
    }

    std::string previous;
    std::string folder;
};

TEST_F(ContentValidation, TheFixturePassesWithEveryFileRead)
{
    ContentValidator validator;
    auto problems = validator.Run();
    EXPECT_TRUE(problems.empty()) << Describe(problems);
    // The count guards against a run that finds no problem because it skipped files. Adding a file
    // to the fixture or removing one changes this number and the one in the command test.
    EXPECT_EQ(validator.FileCount(), 26);
}

// One row of the table: the first four members say what to break, the last three what must be
// reported. The two files are separate because the report may belong to a file other than the
// edited one.
struct BrokenCase {
    const char* name;
    const char* file;
    const char* pointer;
    const char* value;
    // The problem expected: its file, its field and a part of its message.
    const char* problemFile;
    // Matched exactly. It is empty when the problem concerns the file as a whole, such as an asset
    // that cannot be read or a template that fails to build.
    const char* field;
    // Matched as a substring, so the rest of a message can be reworded without touching the table.
    const char* text;
};

// Rows where the edited and the reported file differ show a rule across files: giving Scenery the
// id 'Cross' is reported at the second entry of MapResources, where the ids collide. In the
// stopPathPoint rows, [2, 7] fails because 7 lies past the road, and [3.5, 2] because the stop at
// 3.5 comes after the crossing's end at 2. The contrast of 1.40 agrees with the WCAG ratio:
// relative luminances of about 0.0283 and 0.0059, each plus 0.05, divide to 0.0783 / 0.0559.
const BrokenCase brokenCases[] = {
    {"unreadable asset", "Levels/First.json", "/fields/carCount", R"("three")", "Levels/First.json", "",
     "Level.carCount: expected an integer"},
    {"unknown piece id", "Levels/First.json", "/fields/mapPieces/0/mpID", R"("Bridge")", "Levels/First.json",
     "Level.mapPieces[0].mpID", "'Bridge' has no template in MapResources"},
    {"extra piece of no template", "Levels/First.json", "/fields/extraMapPieces/0/mpID", R"("Park")",
     "Levels/First.json", "Level.extraMapPieces[0].mpID", "'Park' has no template"},
    {"extra piece on a missing base", "Levels/First.json", "/fields/extraMapPieces/0/extraPieceData/connectIndex", "1",
     "Levels/First.json", "Level.extraMapPieces[0].extraPieceData.connectIndex", "1 is not a base piece"},
    {"extra piece at a missing end", "Levels/First.json", "/fields/extraMapPieces/0/extraPieceData/connectEndIndex",
     "0", "Levels/First.json", "Level.extraMapPieces[0].extraPieceData.connectEndIndex", "0 is no end of 'Cross'"},
    {"extra piece switched off", "Levels/First.json", "/fields/extraMapPieces/0/extraPieceData/isValid", "false",
     "Levels/First.json", "Level.extraMapPieces[0].extraPieceData.isValid", "skips"},
    {"road of one point", "Templates/Pieces/Cross.json",
     "/root/children/0/components/0/fields/pathGroup/paths/0/points", "[[0, 0, 0]]", "Templates/Pieces/Cross.json",
     "Cross/Road: Road.pathGroup", "at least two"},
    {"stop past the road's end", "Templates/Pieces/Cross.json", "/root/children/0/components/0/fields/stopPathPoint",
     "[2, 7]", "Templates/Pieces/Cross.json", "Cross/Road: Road.stopPathPoint", "y 7 is not inside"},
    {"stop line after the crossing's end", "Templates/Pieces/Cross.json",
     "/root/children/0/components/0/fields/stopPathPoint", "[3.5, 2]", "Templates/Pieces/Cross.json",
     "Cross/Road: Road.stopPathPoint", "must come before"},
    {"crossing past its stop", "Templates/Pieces/Cross.json", "/root/children/1/transform/position", "[0, 0, 9]",
     "Templates/Pieces/Cross.json", "Cross/Lane: EnemyRoadCar.pathGroup", "cuts the road at 9, outside"},
    {"crossing beside the road", "Templates/Pieces/Cross.json",
     "/root/children/1/components/0/fields/pathGroup/paths/0/points", "[[-8, 0, 0], [-3, 0, 0]]",
     "Templates/Pieces/Cross.json", "Cross/Lane: EnemyRoadCar.pathGroup", "never cuts the road"},
    {"piece without focus cameras", "Templates/Pieces/Cross.json", "/root/components/0/fields/focusCameras", "[]",
     "Templates/Pieces/Cross.json", "Cross: MapPiece.focusCameras", "empty"},
    {"focus camera left on", "Templates/Pieces/Cross.json", "/root/children/2/components/0/enabled", "true",
     "Templates/Pieces/Cross.json", "Cross/Camera0: Camera.enabled", "draw over the game camera"},
    {"two pieces of one id", "Templates/Pieces/Scenery.json", "/root/components/0/fields/mpID", R"("Cross")",
     "MapResources.json", "MapResources.mapPieces[1]", "'Cross' is already the id of mapPieces[0]"},
    {"rail crossing without a train", "Templates/Pieces/Cross.json", "/root/children/1/components/0/type",
     R"("EnemyRoadTrain")", "CarResources.json", "CarResources.train", "rail crossings"},
    {"template failing when built", "Templates/FinishLine.json", "/root/components",
     R"([{"type": "AudioSource", "fields": {"Clip": "kazoo"}}])", "Templates/FinishLine.json", "",
     "when instantiated: Audio: no clip named \"kazoo\""},
    {"cars that traffic passes through", "Physics/Layers.json", "/ignoredPairs/1", R"(["Player", "Obstacles"])",
     "Physics/Layers.json", "", "layer 9 (Player) of Car and layer 8 (Obstacles) of Traffic"},
    {"traffic without a solid collider", "Templates/Traffic.json", "/root/components/1/fields", "{}",
     "Templates/Traffic.json", "Traffic: EnemyCar.col", "never hit a car"},
    {"reskin item without entries", "Reskin/Traffic.json", "/fields/entries", "[]", "Reskin/Traffic.json",
     "ReskinItem.entries", "empty"},
    {"player model short of a colour", "Reskin/Car.json", "/fields/entries/17/tag", R"("Orange")", "Reskin/Car.json",
     "ReskinItem.entries", "no Orange2: a player model needs all 18 colours"},
    {"traffic no item dresses", "ReskinResources.json", "/fields/reskinItems", R"(["Reskin/Car", "Reskin/Floor"])",
     "CarResources.json", "CarResources.enemyCars[0]", "no Enemy item in ReskinResources dresses 'traffic'"},
    {"no combo for a fixed level", "ReskinResources.json", "/fields/manualCombos/2/floorColor", R"("Green")",
     "ReskinResources.json", "ReskinResources.manualCombos", "no combo with a Pink floor"},
    {"combo colour without an entry", "ReskinResources.json", "/fields/manualCombos/0/zone1Color", R"("Red")",
     "ReskinResources.json", "ReskinResources.manualCombos[0].zone1Color", "Red has no entry in Reskin/Floor.json"},
    {"convoy as dark as the asphalt", "Reskin/Car.json", "/fields/entries/1/obj/material/color", R"("#2C2F36")",
     "Reskin/Car.json", "ReskinItem.entries[1].obj",
     "Black #2C2F36 on the road's #101214 (Templates/Pieces/Cross.json: Cross/Asphalt) has a contrast of 1.40, "
     "under 2.00"},
    {"ground as dark as the road", "Reskin/Floor.json", "/fields/entries/1/obj/material/color", R"("#1E2024")",
     "ReskinResources.json", "ReskinResources.manualCombos[1].floorColor",
     "the ground Blue #1E2024 (Reskin/Floor.json) against the road's #101214"},
    {"traffic standing still", "Configs/Spawn/Easy.json", "/fields/speed", R"({"a": 0, "b": 4})",
     "Configs/Spawn/Easy.json", "SpawnConfig.speed", "positive speed"},
    {"trains standing still", "Configs/Spawn/Easy.json", "/fields/trainSpeed", "-5", "Configs/Spawn/Easy.json",
     "SpawnConfig.trainSpeed", "positive speed"},
    {"no gap to draw", "Configs/Spawn/Easy.json", "/fields/distance/entries", "[0, 0]", "Configs/Spawn/Easy.json",
     "SpawnConfig.distance.entries", "no positive weight"},
    // Counts and sizes past the bounds would hang the game rather than fail.
    {"a billion cars", "Levels/First.json", "/fields/carCount", "1000000000", "Levels/First.json", "Level.carCount",
     "1000000000 is out of range (1 to 30)"},
    {"no convoy", "Levels/First.json", "/fields/carCount", "0", "Levels/First.json", "Level.carCount", "no convoy"},
    {"a negative convoy", "Levels/First.json", "/fields/carCount", "-4", "Levels/First.json", "Level.carCount",
     "no convoy"},
    {"coins every frame", "Levels/First.json", "/fields/coinInterval", "0", "Levels/First.json", "Level.coinInterval",
     "0 is out of range (0.1 to 600)"},
    {"no piece", "Levels/First.json", "/fields/mapPieces", "[]", "Levels/First.json", "Level.mapPieces",
     "empty: the level has no stop"},
    {"traffic backing up", "Configs/Spawn/Easy.json", "/fields/speed", R"({"a": -3, "b": -1})",
     "Configs/Spawn/Easy.json", "SpawnConfig.speed", "positive speed"},
    {"traffic past any speed", "Configs/Spawn/Easy.json", "/fields/speed", R"({"a": 2, "b": 1e9})",
     "Configs/Spawn/Easy.json", "SpawnConfig.speed", "at most 100"},
    {"trains back to back", "Configs/Spawn/Easy.json", "/fields/trainInterval", R"({"a": 0, "b": 0})",
     "Configs/Spawn/Easy.json", "SpawnConfig.trainInterval", "must be positive"},
};

TEST_F(ContentValidation, EachBrokenFixtureIsReportedAtItsFileAndField)
{
    for (const BrokenCase& broken : brokenCases) {
        SCOPED_TRACE(broken.name);
        // Every row starts from a fresh copy; otherwise the damage of earlier rows would pile up
        // and a report could stem from the wrong one. The folder keeps its path, so the resources
        // directory stays valid. The cache is not cleared between rows, so the loop relies on Run
        // seeing the files as they are on disk now.
        fs::remove_all(folder);
        fs::copy(testsupport::TestsDirectory() / "game" / "fixtures" / "content", folder, fs::copy_options::recursive);
        Patch(broken.file, broken.pointer, broken.value);

        auto problems = ContentValidator().Run();
        // One match is enough, because a single break may cause further reports elsewhere. The
        // other problems are shown only if the expected one is absent.
        const bool found = std::any_of(problems.begin(), problems.end(), [&](const ContentValidator::Problem& p) {
            return p.file == broken.problemFile && p.field == broken.field &&
                   p.message.find(broken.text) != std::string::npos;
        });
        EXPECT_TRUE(found) << "expected " << broken.problemFile << ": " << broken.field << ": ..." << broken.text
                           << "..., got:" << Describe(problems);
    }
}

TEST_F(ContentValidation, ALevelOfTooManyPiecesOrNoneIsRefused)
{
    nlohmann::json pieces = nlohmann::json::array();
    // The double braces build an object with the single key mpID, not an array of two strings. The
    // pieces name a valid template, so their number is what is wrong with them.
    for (int i = 0; i < 10000; ++i) pieces.push_back({{"mpID", "Cross"}});
    Patch("Levels/First.json", "/fields/mapPieces", pieces.dump());
    auto problems = ContentValidator().Run();
    // The assertion stops the test on an empty list, since the next line indexes the first
    // element.
    ASSERT_FALSE(problems.empty());
    EXPECT_EQ(problems[0].ToString(), "Levels/First.json: Level.mapPieces: 10000 pieces, more than 50")
        << Describe(problems);

    const fs::path level = fs::path(folder) / "Levels/First.json";
    nlohmann::json json = nlohmann::json::parse(std::ifstream(level));
    // Here the key is removed altogether, while the table has a row with an empty array. Both must
    // give the same message, so a field left out counts as a level without pieces.
    json["fields"].erase("mapPieces");
    std::ofstream(level) << json.dump(1);
    problems = ContentValidator().Run();
    ASSERT_FALSE(problems.empty());
    EXPECT_EQ(problems[0].ToString(), "Levels/First.json: Level.mapPieces: empty: the level has no stop")
        << Describe(problems);
}

TEST_F(ContentValidation, AnAssetTheGameLooksUpIsMissing)
{
    fs::remove(fs::path(folder) / "ScoreConfig.json");
    auto problems = ContentValidator().Run();
    // Exactly one problem is expected: the missing asset must not set off follow-up reports. A
    // scan of the files present could not notice the gap, so the validator has to know the name.
    ASSERT_EQ(problems.size(), 1u) << Describe(problems);
    EXPECT_EQ(problems[0].ToString(), "ScoreConfig.json: missing: the game looks it up by name");
}

TEST(ContentValidatorCommand, PrintsEveryProblemAndASummaryAndFails)
{
    // This test does not use the fixture, so it saves the resources directory itself and restores
    // it below, before the checks.
    const std::string previous = engine::Application::ResourcesDirectory();
    const std::string folder = testsupport::MakeTempDir("content");
    fs::copy(testsupport::TestsDirectory() / "game" / "fixtures" / "content", folder, fs::copy_options::recursive);
    fs::remove(fs::path(folder) / "ScoreConfig.json");
    fs::remove(fs::path(folder) / "EmojiResources.json");
    engine::Application::SetResourcesDirectory(folder);

    std::ostringstream out;
    const int code = ContentValidator::Command(out);
    // The output is already captured in the stream, so the directory, cache and folder can be
    // cleaned up before anything is compared.
    engine::Application::SetResourcesDirectory(previous);
    engine::Resources::ClearCache();
    fs::remove_all(folder);

    EXPECT_EQ(code, 1);
    // The text is compared whole, which fixes the order of the problems and the wording of the
    // summary. Deleting two of the fixture's 26 files leaves 24.
    EXPECT_EQ(out.str(), "EmojiResources.json: missing: the game looks it up by name\n"
                         "ScoreConfig.json: missing: the game looks it up by name\n"
                         "Content of " +
                             folder + ": 24 files, 2 problems\n");
}

} // namespace
