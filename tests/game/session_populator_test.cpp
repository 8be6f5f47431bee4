/*
 * Checks how LevelPopulator turns a level's records into map pieces laid road to road, and how it
 * adds scenery at both ends. The fixture writes small templates to a temporary folder and points
 * the global resources directory at it. The tests build levels in memory, call CreateMapPieces
 * first and pass its result to CreateExtraMapPieces, which attaches to those base pieces. Results
 * are read from the pieces' roads in world space or from their attachment records.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/app/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/resources/Resources.h"
#include "game/session/Level.h"
#include "game/session/LevelPopulator.h"
#include "game/world/MapPiece.h"
#include "game/world/Road.h"
#include "tests/support/TestSupport.h"

namespace {

// Two straight pieces of our own in a resources folder of the test: "S" (10 long) and the scenery
// piece "E" (4 long), each a road along +z.
class PopulatorTest : public testsupport::EngineTest {
protected:
    // The former directory is remembered here because it is global and the destructor has to put
    // it back.
    PopulatorTest() : previous(engine::Application::ResourcesDirectory())
    {
        std::filesystem::path folder = testsupport::MakeTempDir("populator");
        std::filesystem::create_directories(folder / "Templates");
        Write(folder / "MapResources.json",
              R"({"type": "MapResources", "fields": {"mapPieces": ["Templates/S", "Templates/E"]}})");
        Write(folder / "Templates/S.json", Piece("S", 10));
        Write(folder / "Templates/E.json", Piece("E", 4));
        engine::Application::SetResourcesDirectory(folder.string());
        // Anything cached from the former folder has to go before the template is loaded on the
        // next line.
        engine::Resources::ClearCache();
        scenery = engine::TemplateRef<MapPiece>(engine::Resources::LoadTemplate("Templates/E"));
        parent = engine::GameObject::Create("Pieces")->GetTransform();
    }
    // Clearing the cache matters as much as restoring the folder: otherwise the test's own S and E
    // could be handed to a later test.
    ~PopulatorTest() override
    {
        engine::Application::SetResourcesDirectory(previous);
        engine::Resources::ClearCache();
    }

    // The temporary stream closes at the end of the statement, so the file is complete before
    // anything loads it.
    static void Write(const std::filesystem::path& path, const std::string& text) { std::ofstream(path) << text; }
    // Builds a template whose MapPiece points to the Road in its child object through the shared
    // reference name "road". The road runs from z = 0 to z = length, and both end directions point
    // outward: -z at the start and +z at the end.
    static std::string Piece(const std::string& id, int length)
    {
        return R"({"root": {"name": ")" + id + R"(", "components": [{"type": "MapPiece", "fields": {"mpID": ")" + id +
               R"(", "road": {"ref": "road"}}}], "children": [{"name": "Road", "components": [{"type": "Road", "ref": "road",
               "fields": {"pathGroup": {"paths": [{"points": [[0, 0, 0], [0, 0, )" +
               std::to_string(length) + R"(]]}]}, "pathStartDir": [0, 0, -1], "pathEndDir": [0, 0, 1]}}]}]}})";
    }
    // The defaults suit base pieces, which are given by id alone. For extras, index is the base
    // piece to attach to, and end is -2 for its start or -1 for its end.
    static MapPiece::SerlzData Record(const std::string& id, bool valid = false, int index = 0, int end = 0)
    {
        return {id, {valid, index, end}};
    }
    static engine::Vector3 RoadStart(const MapPiece& piece)
    {
        engine::Vector3 position, direction;
        piece.road->GetWorldMainStartPoint(position, direction);
        return position;
    }

    std::string previous;
    engine::TemplateRef<MapPiece> scenery;
    engine::Transform* parent = nullptr;
};

void ExpectNear(engine::Vector3 actual, engine::Vector3 expected, const std::string& what)
{
    EXPECT_NEAR(actual.x, expected.x, 1e-4f) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-4f) << what;
    EXPECT_NEAR(actual.z, expected.z, 1e-4f) << what;
}

} // namespace

TEST_F(PopulatorTest, BasePiecesChainAndUnknownIdsLeaveNoGap)
{
    Level level;
    // "nope" is no known piece, so four records make three pieces. The second S starts at z = 10,
    // where the first ends, and E starts at 20.
    level.mapPieces = {Record("S"), Record("nope"), Record("S"), Record("E")};
    std::vector<engine::Ref<MapPiece>> pieces = LevelPopulator::CreateMapPieces(&level, parent);
    ASSERT_EQ(pieces.size(), 3u);
    ExpectNear(RoadStart(*pieces[0]), {0, 0, 0}, "first");
    ExpectNear(RoadStart(*pieces[1]), {0, 0, 10}, "second");
    ExpectNear(RoadStart(*pieces[2]), {0, 0, 20}, "third");
    EXPECT_TRUE(LevelPopulator::CreateMapPieces(nullptr, parent).empty());
}

TEST_F(PopulatorTest, StartAndEndSceneryIsAddedWhereTheLevelNamesNone)
{
    struct Case {
        const char* what;
        int baseCount;
        std::vector<MapPiece::SerlzData> extras;
        bool withScenery;
        // Attachments (connectIndex, connectEndIndex) of the pieces made, in order.
        std::vector<std::pair<int, int>> expected;
    };
    // The start is {0, -2} and the end is {last index, -1}. Named extras come first in their own
    // order, then scenery for whichever end is still free. With three base pieces, S at {1, -1} is
    // a side piece because the last index is 2, so it fills neither end. The invalid row fails in
    // four ways: the flag is false, the index is -1, the index is 2 with two pieces, and the id is
    // unknown. Both ends therefore still get scenery.
    const std::vector<Case> cases = {
        {"no extras", 2, {}, true, {{0, -2}, {1, -1}}},
        {"one base piece", 1, {}, true, {{0, -2}, {0, -1}}},
        {"both ends named", 2, {Record("E", true, 1, -1), Record("E", true, 0, -2)}, true, {{1, -1}, {0, -2}}},
        {"start named", 2, {Record("E", true, 0, -2)}, true, {{0, -2}, {1, -1}}},
        {"end named, a side piece",
         3,
         {Record("E", true, 2, -1), Record("S", true, 1, -1)},
         true,
         {{2, -1}, {1, -1}, {0, -2}}},
        {"invalid records skipped",
         2,
         {Record("E", false, 0, -2), Record("E", true, -1, -2), Record("E", true, 2, -1), Record("nope", true, 1, -1)},
         true,
         {{0, -2}, {1, -1}}},
        {"no scenery template", 2, {Record("E", true, 0, -2)}, false, {{0, -2}}},
        {"no base pieces", 0, {}, true, {}},
    };
    for (const Case& c : cases) {
        Level level;
        level.mapPieces.assign(static_cast<std::size_t>(c.baseCount), Record("S"));
        level.extraMapPieces = c.extras;
        std::vector<engine::Ref<MapPiece>> base = LevelPopulator::CreateMapPieces(&level, parent);
        // An empty template reference means that no scenery can be added, so just the level's own
        // extras remain.
        std::vector<engine::Ref<MapPiece>> extras = LevelPopulator::CreateExtraMapPieces(
            &level, base, parent, c.withScenery ? scenery : engine::TemplateRef<MapPiece>());
        std::vector<std::pair<int, int>> made;
        for (const auto& piece : extras) {
            EXPECT_TRUE(piece->extraPieceData.isValid) << c.what;
            made.emplace_back(piece->extraPieceData.connectIndex, piece->extraPieceData.connectEndIndex);
        }
        // Comparing whole lists checks the order as well as the attachments, and catches a piece
        // too many.
        EXPECT_EQ(made, c.expected) << c.what;
    }
}

TEST_F(PopulatorTest, TheSceneryLeadsIntoTheFirstRoadAndOutOfTheLast)
{
    Level level;
    level.mapPieces = {Record("S"), Record("S")};
    std::vector<engine::Ref<MapPiece>> base = LevelPopulator::CreateMapPieces(&level, parent);
    std::vector<engine::Ref<MapPiece>> extras = LevelPopulator::CreateExtraMapPieces(&level, base, parent, scenery);
    ASSERT_EQ(extras.size(), 2u);
    // Each scenery road starts at the base road's end it is attached to and runs away from it.
    ExpectNear(RoadStart(*extras[0]), {0, 0, 0}, "start piece");
    // Two base pieces of length 10 end at z = 20.
    ExpectNear(RoadStart(*extras[1]), {0, 0, 20}, "end piece");
    engine::Vector3 end, direction;
    // The template's road runs along +z, so the start piece has to be turned round to reach z =
    // -4. Unturned, it would end at z = 4, on top of the first base piece.
    extras[0]->road->GetWorldMainEndPoint(end, direction);
    ExpectNear(end, {0, 0, -4}, "start piece's far end");
}
