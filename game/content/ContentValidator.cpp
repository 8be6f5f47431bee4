/*
 * Reads the JSON assets of the resources folder and checks that they load and fit together,
 * gathering each fault as a file, a field and a message. Run first loads the files one by one,
 * then fetches the main catalogues and hands them to checks that mostly read template prototypes.
 * The checks share the problem list, the needsTrain flag, which the piece checks set for the car
 * check, and a log capture that exists only during Run. TakeLog drains that capture between steps,
 * so a logged line is charged to the asset that caused it. Command wraps a run in a headless
 * engine and prints the result.
 */
#include "game/content/ContentValidator.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <optional>
#include <ostream>
#include <set>
#include <sstream>

#include <nlohmann/json.hpp>

#include "bridge/config/GlobalConfig.h"
#include "engine/app/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/log/Log.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsLayers.h"
#include "engine/prefs/Prefs.h"
#include "engine/render/Camera.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/resources/AssetFiles.h"
#include "engine/resources/AssetLoading.h"
#include "engine/resources/Instantiate.h"
#include "engine/resources/Resources.h"
#include "engine/resources/Template.h"
#include "game/content/Contrast.h"
#include "game/session/GameBook.h"
#include "game/session/Level.h"
#include "game/session/LevelLimits.h"
#include "game/ui/EmojiResources.h"
#include "game/ui/ScoreConfig.h"
#include "game/vehicles/Car.h"
#include "game/vehicles/CarPhysxConfig.h"
#include "game/vehicles/CarResources.h"
#include "game/vehicles/EnemyCar.h"
#include "game/vehicles/EnemyRoadBase.h"
#include "game/vehicles/EnemyRoadTrain.h"
#include "game/vehicles/EnemyTrain.h"
#include "game/vehicles/EnemyVehicle.h"
#include "game/vehicles/SpawnConfig.h"
#include "game/world/LevelRoot.h"
#include "game/world/MapPiece.h"
#include "game/world/MapResources.h"
#include "game/world/PrefabResources.h"
#include "game/world/ReskinBase.h"
#include "game/world/ReskinItem.h"
#include "game/world/ReskinResources.h"
#include "game/world/Road.h"
#include "kit/path/ProcessedPathGroup.h"
#include "startup/PreloadObjectsResource.h"

namespace {

using ColorTag = ReskinItem::ColorTag;
// Counted from the last enumerator, so Orange2 has to stay last and the values have to run on from
// zero; CheckReskinItem casts the numbers below this count back to tags.
constexpr int ColorCount = static_cast<int>(ColorTag::Orange2) + 1;

/// "Cross1/Road": where an object of a built template sits, from its root.
std::string PathOf(const engine::GameObject* object)
{
    std::string path = object->Name();
    for (const engine::Transform* t = object->GetTransform()->Parent(); t; t = t->Parent())
        path = t->GetGameObject()->Name() + "/" + path;
    return path;
}

// Gives the field part of a problem, such as "Cross1/Road: Road.pathGroup": the object's path
// first, then the component's type and the field.
std::string FieldOf(const engine::Component& component, const std::string& field)
{
    return PathOf(component.GetGameObject()) + ": " + component.TypeName() + "." + field;
}

std::string Number(float value)
{
    // A stream drops trailing zeros, so 0.5 reads "0.5" where std::to_string would give
    // "0.500000".
    std::ostringstream text;
    text << value;
    return text.str();
}

/// The file a loaded configuration asset came from; empty for one made in code.
std::string FileOf(const void* asset)
{
    // Matches by address among the loaded assets, so it has to be given the very object the cache
    // holds; a copy of it would yield an empty name.
    for (const engine::AssetValue& loaded : engine::Resources::LoadedAssets(nullptr))
        if (loaded.asset.get() == asset) return loaded.name + ".json";
    return {};
}

std::string FileOf(const engine::Template* source) { return source ? source->Name() + ".json" : std::string(); }

/// Where two segments of the XZ plane cross: the share along the first, or none.
std::optional<float> CrossingShare(engine::Vector3 a0, engine::Vector3 a1, engine::Vector3 b0, engine::Vector3 b1)
{
    const float ax = a1.x - a0.x, az = a1.z - a0.z;
    const float bx = b1.x - b0.x, bz = b1.z - b0.z;
    // The cross product of the two directions on the ground plane. With a from (0, 0) to (10, 0)
    // and b from (4, -1) to (4, 1), written as x and z, it is 10 * 2 - 0 * 0 = 20; t is then 8 /
    // 20 = 0.4 and u is 10 / 20 = 0.5, so the segments cross four tenths along a.
    const float denominator = ax * bz - az * bx;
    // A segment without length also gives zero here, so doubled path points yield no crossing
    // instead of a division by zero.
    if (std::fabs(denominator) < 1e-9f) return std::nullopt; // parallel
    const float dx = b0.x - a0.x, dz = b0.z - a0.z;
    const float t = (dx * bz - dz * bx) / denominator;
    const float u = (dx * az - dz * ax) / denominator;
    constexpr float slack = 1e-5f;
    // The slack keeps a cut that falls on the joint of two segments from being lost to rounding in
    // both. It may then be found twice, which does no harm to a caller that asks whether some cut
    // lies in a range.
    if (t < -slack || t > 1 + slack || u < -slack || u > 1 + slack) return std::nullopt;
    // Brings a share the slack let through, such as -0.000005, back onto the segment.
    return std::clamp(t, 0.0f, 1.0f);
}

/// Distances along the road where the crossing's path cuts it, with both paths in the road's
/// local space seen from above.
std::vector<float> CutsAlong(const Corvid::ProcessedPathGroup& road, const std::vector<engine::Vector3>& crossing)
{
    std::vector<float> cuts;
    // Compared as i + 1 < size because size() - 1 would wrap round to a huge number for an empty
    // path. The road is the outer loop, so the cuts come out in the order of the road's segments.
    for (std::size_t i = 0; i + 1 < road.points.size(); ++i) {
        const auto& p0 = road.points[i];
        const auto& p1 = road.points[i + 1];
        // The share becomes a distance between the two points' running totals: a cut at 0.4
        // between points at 20 and 30 lies at 20 + 0.4 * 10 = 24.
        for (std::size_t j = 0; j + 1 < crossing.size(); ++j)
            if (auto t = CrossingShare(p0.pos, p1.pos, crossing[j], crossing[j + 1]))
                cuts.push_back(p0.totalDist + *t * (p1.totalDist - p0.totalDist));
    }
    return cuts;
}

} // namespace

// Empty parts are left out together with their colon: file, field and message give "A.json: field:
// message", while a line taken from the log without a known source is printed as the message
// alone.
std::string ContentValidator::Problem::ToString() const
{
    std::string text = file;
    if (!field.empty()) text += (text.empty() ? "" : ": ") + field;
    return text.empty() ? message : text + ": " + message;
}

void ContentValidator::Report(const std::string& file, const std::string& field, const std::string& message)
{
    problems.push_back({file, field, message});
}

void ContentValidator::ReportLoadError(const std::string& name, const std::string& error)
{
    const std::string file = name + ".json";
    // The loader's errors may already begin with the file's name. It is cut off here because
    // ToString puts the file in front again, and the name would be printed twice.
    const std::string prefix = file + ": ";
    Report(file, "", error.starts_with(prefix) ? error.substr(prefix.size()) : error);
}

// Returns the warnings and errors logged since the last call and empties the capture, Info lines
// included. Callers use it in two ways: to report what a step logged, or to throw away earlier
// lines before a step begins. capture has to be set, so this works only inside Run.
std::vector<std::string> ContentValidator::TakeLog()
{
    std::vector<std::string> taken;
    for (const auto& entry : capture->Sink().Entries())
        if (entry.level != engine::LogLevel::Info) taken.push_back(engine::StripRichText(entry.message));
    capture->Sink().Clear();
    return taken;
}

std::vector<ContentValidator::Problem> ContentValidator::Run()
{
    // Everything a run gathers is reset, so one validator can be run again after the content has
    // changed.
    problems.clear();
    files = 0;
    needsTrain = false;
    engine::ScopedLogCapture logCapture;
    // Points at a local of this function, so it is valid until Run returns; it is set back to null
    // at the end.
    capture = &logCapture;
    // A fresh read: nothing cached from another folder or from before an edit.
    engine::Resources::ClearCache();
    // Comes before the checks because CheckSpawnConfigs and FileOf search among the assets that
    // are already loaded.
    LoadEverything();
    CheckRequiredAssets();

    // A catalogue that is absent or broken comes back null here. The steps above have reported it
    // by then, so the checks that need it are simply left out and the rest still run.
    auto catalogue = engine::Resources::Load<MapResources>(MapResources::AssetName);
    auto book = engine::Resources::Load<GameBook>(GameBook::AssetName);
    auto reskin = engine::Resources::Load<ReskinResources>(ReskinResources::AssetName);
    auto cars = engine::Resources::Load<CarResources>(CarResources::AssetName);
    // Has to run before CheckCars: it sets needsTrain when a piece has a rail crossing, and
    // CheckCars asks for a train on the strength of that flag.
    if (catalogue) CheckPieces(*catalogue);
    if (book && catalogue) CheckBook(*book, *catalogue);
    if (reskin) CheckReskin(*reskin);
    if (cars) CheckCars(*cars, reskin.get());
    if (catalogue && reskin) CheckContrast(*catalogue, *reskin);
    CheckPrefabs(catalogue.get());
    CheckSpawnConfigs();
    // Whatever the checks' own reads logged (a prototype that failed to build) is a problem too.
    for (const std::string& line : TakeLog()) Report("", "", line);
    capture = nullptr;
    return problems;
}

void ContentValidator::LoadEverything()
{
    namespace fs = std::filesystem;
    const fs::path folder = engine::Application::ResourcesDirectory();
    std::vector<std::string> names;
    std::error_code ec;
    // Construction and increment both take an error code, so an unreadable folder ends the loop
    // instead of throwing. The names found up to then are still checked, and the error is reported
    // after the loop.
    for (auto it = fs::recursive_directory_iterator(folder, ec); !ec && it != fs::recursive_directory_iterator();
         it.increment(ec)) {
        if (!it->is_regular_file(ec) || it->path().extension() != ".json") continue;
        // Assets go by their path below the folder, with forward slashes and no extension:
        // "Levels/L1.json" becomes "Levels/L1".
        std::string name = it->path().lexically_relative(folder).replace_extension().generic_string();
        names.push_back(std::move(name));
    }
    if (ec) Report(folder.string(), "", "cannot list the folder: " + ec.message());
    // The order of a directory listing is not specified; sorting makes two runs over the same
    // content report in the same order.
    std::sort(names.begin(), names.end());
    for (const std::string& name : names) LoadFile(name);
}

void ContentValidator::LoadFile(const std::string& name)
{
    // Counted before the read, so a file that fails to load is still part of the total that
    // Command prints.
    ++files;
    engine::Json json;
    std::string error;
    if (engine::AssetFiles::Read(name, json, error) != engine::AssetFiles::ReadResult::Ok) {
        ReportLoadError(name, error);
        return;
    }
    // The layer table is read by its own class and not through AssetLoading, and it tells its
    // faults to the log, so they are collected from there.
    if (name == engine::PhysicsLayers::AssetName) {
        engine::PhysicsLayers layers;
        layers.Load();
        for (const std::string& line : TakeLog()) Report(name + ".json", "", line);
        return;
    }
    // The kind is told by the top-level key: "root" marks a template and "objects" a scene.
    // Templates are also built once as a trial, while scenes are loaded without being built.
    const bool isTemplate = json.is_object() && json.contains("root");
    const bool isScene = json.is_object() && json.contains("objects");
    if (isTemplate || isScene) {
        auto loaded = engine::AssetLoading::LoadTemplate(name, isScene, error);
        if (!loaded)
            ReportLoadError(name, error);
        else if (isTemplate)
            Instantiate(loaded);
        return;
    }
    // Everything else must be a configuration asset; the loader says what is wrong with it.
    if (!engine::AssetLoading::LoadConfig(name, nullptr, error).asset) ReportLoadError(name, error);
}

void ContentValidator::Instantiate(const std::shared_ptr<const engine::Template>& source)
{
    const std::string file = FileOf(source.get());
    // Empties the log, so that the lines taken after the build come from this instance alone.
    TakeLog();
    // Built as the game builds it: awake in a live scene, then gone again at once.
    if (engine::GameObject* made = engine::Instantiate(source.get())) engine::Object::DestroyImmediate(made);
    std::vector<std::string> lines = TakeLog();
    // The wording sets these lines apart from faults found while parsing: the file was read, but
    // building its objects logged something.
    for (const std::string& line : lines) Report(file, "", "when instantiated: " + line);
    // The checks read the prototype; building it is part of the template working. It meets the
    // same faults as the instance, so only new ones are reported.
    if (!source->Prototype()) Report(file, "", "its prototype cannot be built");
    for (const std::string& line : TakeLog())
        if (std::find(lines.begin(), lines.end(), line) == lines.end()) Report(file, "", line);
}

void ContentValidator::CheckRequiredAssets()
{
    // What the game looks up by name: without these it has nothing to start, build or dress.
    const std::pair<const char*, const engine::TypeInfo*> configs[] = {
        {"GlobalConfig", engine::TypeOf<GlobalConfig>()},
        {GameBook::AssetName, engine::TypeOf<GameBook>()},
        {MapResources::AssetName, engine::TypeOf<MapResources>()},
        {PrefabResources::AssetName, engine::TypeOf<PrefabResources>()},
        {ReskinResources::AssetName, engine::TypeOf<ReskinResources>()},
        {CarResources::AssetName, engine::TypeOf<CarResources>()},
        {CarPhysxConfig::AssetName, engine::TypeOf<CarPhysxConfig>()},
        {"EmojiResources", engine::TypeOf<EmojiResources>()},
        {"ScoreConfig", engine::TypeOf<ScoreConfig>()},
        {"PreloadObjects", engine::TypeOf<Corvid::PreloadObjectsResource>()},
    };
    for (const auto& [name, type] : configs) {
        std::string error;
        // Set apart from a general failure: a missing file has no entry in the folder listing, so
        // this is the one place that can report it, while a broken one was reported by LoadFile.
        bool missing = false;
        // Any type first: a file that failed on its own was reported when it was read.
        engine::AssetValue asset = engine::AssetLoading::LoadConfig(name, nullptr, error, &missing);
        // Three outcomes: an absent file is missing, a loaded asset must be of the wanted type or
        // derive from it, and a file that failed to load passes in silence because its error is
        // already in the list.
        if (missing)
            Report(std::string(name) + ".json", "", "missing: the game looks it up by name");
        else if (asset.asset && !asset.type->IsA(type))
            Report(std::string(name) + ".json", "type",
                   "a " + asset.type->Name() + " where the game wants a " + type->Name());
    }
    // A scene that exists but does not load adds nothing here, for the same reason as above.
    for (const char* scene : {"Scenes/Boot", "Scenes/GameScene"}) {
        std::string error;
        bool missing = false;
        if (!engine::AssetLoading::LoadTemplate(scene, true, error, &missing) && missing)
            Report(std::string(scene) + ".json", "", "missing: the game loads this scene by name");
    }
}

void ContentValidator::CheckPieces(const MapResources& catalogue)
{
    const std::string file = FileOf(&catalogue);
    if (catalogue.mapPieces.empty()) Report(file, "MapResources.mapPieces", "empty: levels can name no piece");
    std::map<std::string, std::size_t> ids;
    for (std::size_t i = 0; i < catalogue.mapPieces.size(); ++i) {
        const std::string field = "MapResources.mapPieces[" + std::to_string(i) + "]";
        const auto& entry = catalogue.mapPieces[i];
        // Null both for an empty entry and for a template that fails to build; the message tells
        // the two apart by whether the entry itself is set.
        const MapPiece* piece = entry.Prototype();
        if (!piece) {
            Report(file, field, entry ? "its template cannot be built" : "none");
            continue;
        }
        // emplace keeps the first index for an id. If entries 2 and 5 share one, the problem is
        // put on 5 and names 2. The later piece is still checked below, so its own faults show up
        // in the same run.
        auto [known, added] = ids.emplace(piece->mpID, i);
        if (!added)
            Report(file, field,
                   "'" + piece->mpID + "' is already the id of mapPieces[" + std::to_string(known->second) +
                       "]; levels never reach this one");
        CheckPiece(FileOf(entry.Get()), *piece);
    }
}

// Checks one piece from its root downwards: id, cameras and decor first, then the road, and last
// the crossings, which are measured against that road. It stops early where the road is unusable,
// because the later checks would have nothing to measure with.
void ContentValidator::CheckPiece(const std::string& file, const MapPiece& piece)
{
    if (piece.mpID.empty()) Report(file, FieldOf(piece, "mpID"), "empty: no level can name this piece");
    if (piece.focusCameras.empty())
        Report(file, FieldOf(piece, "focusCameras"), "empty: the camera has no pose at this piece's stop");
    for (std::size_t i = 0; i < piece.focusCameras.size(); ++i) {
        const engine::Camera* camera = piece.focusCameras[i].Get();
        if (!camera)
            Report(file, FieldOf(piece, "focusCameras[" + std::to_string(i) + "]"), "none");
        else if (camera->Enabled())
            Report(file, FieldOf(*camera, "enabled"), "true: a pose would draw over the game camera until play starts");
    }
    for (std::size_t i = 0; i < piece.taggedDecors.size(); ++i)
        if (!piece.taggedDecors[i].obj.Get())
            Report(file, FieldOf(piece, "taggedDecors[" + std::to_string(i) + "].obj"), "none");

    const Road* road = piece.road.Get();
    // The return matters as much as the report: CheckCrossing dereferences the road without
    // asking.
    if (!road) {
        Report(file, FieldOf(piece, "road"), "none: the piece has no path for the convoy");
        return;
    }
    Corvid::ProcessedPathGroup path(road->pathGroup);
    // Converted to a signed number before subtracting, so an empty path gives -1 instead of
    // wrapping round; the message adds the one back and says 0 points.
    const int last = static_cast<int>(path.points.size()) - 1;
    if (last < 1) {
        Report(file, FieldOf(*road, "pathGroup"),
               "has " + std::to_string(last + 1) + " point(s): a road needs at least two");
        return;
    }
    // x and y are not a place but two positions along the path, counted in points: the stop line
    // and the end of the crossing. With five points they may run from 0 to 4, and 1.5 with 3
    // passes. Equal values are refused, since the zone between them would be empty.
    const engine::Vector2 stop = road->stopPathPoint;
    const std::string range = "inside the path's points 0 to " + std::to_string(last);
    if (stop.x < 0 || stop.x > static_cast<float>(last))
        Report(file, FieldOf(*road, "stopPathPoint"), "x " + Number(stop.x) + " is not " + range);
    if (stop.y < 0 || stop.y > static_cast<float>(last))
        Report(file, FieldOf(*road, "stopPathPoint"), "y " + Number(stop.y) + " is not " + range);
    if (stop.x >= stop.y)
        Report(file, FieldOf(*road, "stopPathPoint"),
               "the stop line x " + Number(stop.x) + " must come before the end of the crossing y " + Number(stop.y));
    if (road->pathStartDir.SqrMagnitude() == 0)
        Report(file, FieldOf(*road, "pathStartDir"), "zero: a piece cannot turn to meet this road's start");
    if (road->pathEndDir.SqrMagnitude() == 0)
        Report(file, FieldOf(*road, "pathEndDir"), "zero: the next piece cannot turn to meet this road's end");

    // Crossings are looked at even if the stop positions above were out of range; CheckCrossing
    // gives up quietly when it cannot place them on the path.
    for (std::size_t i = 0; i < piece.enemyRoads.size(); ++i) {
        if (const EnemyRoadBase* crossing = piece.enemyRoads[i].Get())
            CheckCrossing(file, piece, *crossing);
        else
            Report(file, FieldOf(piece, "enemyRoads[" + std::to_string(i) + "]"), "none");
    }
}

// Finds out whether a crossing's traffic meets the convoy's road between the stop line and the end
// of the crossing. The piece must have a road whose path has at least two points, which CheckPiece
// makes sure of before calling.
void ContentValidator::CheckCrossing(const std::string& file, const MapPiece& piece, const EnemyRoadBase& crossing)
{
    if (const auto* train = dynamic_cast<const EnemyRoadTrain*>(&crossing)) {
        // Remembered for CheckCars, which reports a missing train once for the whole catalogue and
        // not at each rail crossing.
        needsTrain = true;
        for (std::size_t i = 0; i < train->sirens.size(); ++i)
            if (!train->sirens[i].Get()) Report(file, FieldOf(crossing, "sirens[" + std::to_string(i) + "]"), "none");
    }
    if (crossing.distanceMult <= 0)
        Report(file, FieldOf(crossing, "distanceMult"),
               Number(crossing.distanceMult) + ": gaps between cars need a positive multiplier");
    const Road& road = *piece.road.Get();
    std::vector<engine::Vector3> points;
    // Each point goes from the crossing's own space to the world and then into the road's, because
    // the road's path points are stored there and the two paths can be compared only in one space.
    for (const auto& detail : crossing.pathGroup.ExplodeGroup())
        points.push_back(
            road.GetTransform()->InverseTransformPoint(crossing.GetTransform()->TransformPoint(detail.position)));
    if (points.size() < 2) {
        Report(file, FieldOf(crossing, "pathGroup"),
               "has " + std::to_string(points.size()) + " point(s): a crossing needs at least two");
        return;
    }
    Corvid::ProcessedPathGroup path(road.pathGroup);
    // Turns the two stop positions, which count points, into places on the path, whose running
    // distances can be compared with the cuts.
    const auto start = path.InterpolatePosition(road.stopPathPoint.x, true);
    const auto end = path.InterpolatePosition(road.stopPathPoint.y, true);
    if (!start || !end) return; // the road's own problem, reported with the road
    const float from = start->TotalDist(), to = end->TotalDist();
    const std::vector<float> cuts = CutsAlong(path, points);
    constexpr float slack = 1e-3f;
    // One cut inside the zone is enough, whatever the others do: with a zone from 12 to 18, cuts
    // at 3 and 14 pass, while a single cut at 3 is reported. The slack lets a cut right at either
    // end count as inside.
    if (std::any_of(cuts.begin(), cuts.end(), [&](float d) { return d >= from - slack && d <= to + slack; })) return;
    const std::string zone =
        "the stop's crossing zone, " + Number(from) + " to " + Number(to) + " along " + PathOf(road.GetGameObject());
    if (cuts.empty())
        Report(file, FieldOf(crossing, "pathGroup"), "never cuts the road; it must cross " + zone);
    else
        Report(file, FieldOf(crossing, "pathGroup"), "cuts the road at " + Number(cuts.front()) + ", outside " + zone);
}

void ContentValidator::CheckBook(const GameBook& book, const MapResources& catalogue)
{
    const std::string bookFile = FileOf(&book);
    if (book.levels.empty()) Report(bookFile, "GameBook.levels", "empty: there is nothing to play");
    // From each guid to the file that used it first, so a duplicate can name both levels. Empty
    // guids stay out of it, as they have a message of their own.
    std::map<std::string, std::string> guids;
    for (std::size_t i = 0; i < book.levels.size(); ++i) {
        const Level* level = book.levels[i].get();
        if (!level) {
            Report(bookFile, "GameBook.levels[" + std::to_string(i) + "]", "none");
            continue;
        }
        const std::string file = FileOf(level);
        if (level->guid.empty())
            Report(file, "Level.guid", "empty");
        else if (auto [seen, added] = guids.emplace(level->guid, file); !added)
            Report(file, "Level.guid", "'" + level->guid + "' is also the guid of " + seen->second);
        // Ends the work on this level when it has more pieces than the limits allow; the loops
        // below would otherwise run over a list of unbounded length.
        if (!CheckLevelLimits(file, *level, catalogue)) continue;

        // Null prototypes are kept as well, so that position n here is position n in mapPieces,
        // which is what connectIndex counts.
        std::vector<const MapPiece*> bases;
        for (const MapPiece::SerlzData& base : level->mapPieces)
            bases.push_back(catalogue.GetPiece(base.mpID).Prototype());
        for (std::size_t k = 0; k < level->extraMapPieces.size(); ++k) {
            const MapPiece::SerlzData& extra = level->extraMapPieces[k];
            const std::string field = "Level.extraMapPieces[" + std::to_string(k) + "]";
            const MapPiece::ExtraPieceData& data = extra.extraPieceData;
            if (!catalogue.GetPiece(extra.mpID))
                Report(file, field + ".mpID", "'" + extra.mpID + "' has no template in MapResources");
            if (!data.isValid) Report(file, field + ".extraPieceData.isValid", "false: the game skips this record");
            // The range is tested before the index is used below. A level with three base pieces
            // accepts 0, 1 and 2, and one without base pieces accepts nothing.
            if (data.connectIndex < 0 || data.connectIndex >= static_cast<int>(bases.size())) {
                Report(file, field + ".extraPieceData.connectIndex",
                       std::to_string(data.connectIndex) + " is not a base piece (the level has " +
                           std::to_string(bases.size()) + ")");
                continue;
            }
            const MapPiece* base = bases[static_cast<std::size_t>(data.connectIndex)];
            const Road* road = base ? base->road.Get() : nullptr;
            if (!road) continue; // the base piece's own problem
            const int ends = static_cast<int>(road->extraEnds.size());
            // Negative values name the road's own ends, the others its extra ends: a road with two
            // extra ends accepts -2, -1, 0 and 1, and one without any accepts -2 and -1.
            if (data.connectEndIndex < -2 || data.connectEndIndex >= ends)
                Report(file, field + ".extraPieceData.connectEndIndex",
                       std::to_string(data.connectEndIndex) + " is no end of '" + base->mpID +
                           "': -1 (its end), -2 (its start)" +
                           (ends > 0 ? " or an extra end 0 to " + std::to_string(ends - 1) : std::string()));
        }
    }
}

// The answer says whether the level's piece lists are within bounds, not whether it is free of
// problems: a level with some other fault is reported and still has its extra pieces checked.
bool ContentValidator::CheckLevelLimits(const std::string& file, const Level& level, const MapResources& catalogue)
{
    const std::vector<LevelLimits::Problem> found = LevelLimits::Check(level, catalogue);
    for (const LevelLimits::Problem& problem : found) Report(file, problem.field, problem.message);
    // Past the bounds the level is refused as a whole; its pieces are not worth going through.
    return level.mapPieces.size() <= static_cast<std::size_t>(LevelLimits::MaxPieces) &&
           level.extraMapPieces.size() <= static_cast<std::size_t>(LevelLimits::MaxExtraPieces);
}

void ContentValidator::CheckReskin(ReskinResources& reskin)
{
    const std::string file = FileOf(&reskin);
    std::map<std::string, std::string> guids;
    bool anyCar = false;
    for (std::size_t i = 0; i < reskin.reskinItems.size(); ++i) {
        const ReskinItem* item = reskin.reskinItems[i].get();
        if (!item) {
            Report(file, "ReskinResources.reskinItems[" + std::to_string(i) + "]", "none");
            continue;
        }
        CheckReskinItem(*item);
        anyCar = anyCar || item->type == ReskinItem::Type::Car;
        // The guid names the kind of object an item dresses. Two items for one kind would compete,
        // so the second is reported; items without a guid are skipped, since they cannot be told
        // apart this way.
        const std::string guid = item->PrefabGuid();
        if (guid.empty()) continue;
        if (auto [seen, added] = guids.emplace(guid, FileOf(item)); !added)
            Report(FileOf(item), "ReskinItem.prefab",
                   "dresses the kind '" + guid + "' that " + seen->second + " dresses already");
    }
    if (!anyCar) Report(file, "ReskinResources.reskinItems", "no Car item: the convoy never changes colour");
    for (std::size_t i = 0; i < reskin.combos.size(); ++i)
        for (std::size_t k = 0; k < reskin.combos[i].items.size(); ++k)
            if (!reskin.combos[i].items[k])
                Report(file, "ReskinResources.combos[" + std::to_string(i) + "].items[" + std::to_string(k) + "]",
                       "none");

    const ReskinResources::ManualComboLink& link = reskin.manualComboLink;
    // The order is shared with the colors array further down: the colour at position k is looked
    // up in the item at position k, so a new part has to be added at the same place in both.
    const std::pair<const char*, const ReskinItem*> links[] = {{"floorItem", link.floorItem.get()},
                                                               {"zone1Item", link.zone1Item.get()},
                                                               {"tree1Item", link.tree1Item.get()},
                                                               {"zone2Item", link.zone2Item.get()},
                                                               {"tree2Item", link.tree2Item.get()}};
    for (const auto& [name, item] : links)
        if (!item)
            Report(file, std::string("ReskinResources.manualComboLink.") + name,
                   "none: the combos never dress this part of the scenery");
    if (reskin.manualCombos.empty())
        Report(file, "ReskinResources.manualCombos", "empty: the scenery keeps its template look");
    for (std::size_t i = 0; i < reskin.manualCombos.size(); ++i) {
        const ReskinResources::ManualCombo& combo = reskin.manualCombos[i];
        const std::pair<const char*, ColorTag> colors[] = {{"floorColor", combo.floorColor},
                                                           {"zone1Color", combo.zone1Color},
                                                           {"tree1Color", combo.tree1Color},
                                                           {"zone2Color", combo.zone2Color},
                                                           {"tree2Color", combo.tree2Color}};
        for (std::size_t k = 0; k < std::size(colors); ++k) {
            const ReskinItem* item = links[k].second;
            // A link that is not set was reported once above and is passed over here, or it would
            // return as a problem for every combo.
            if (item && !item->FindEntry(colors[k].second))
                Report(file, "ReskinResources.manualCombos[" + std::to_string(i) + "]." + colors[k].first,
                       ReskinItem::ColorName(colors[k].second) + " has no entry in " + FileOf(item));
        }
    }
    // The levels with fixed scenery take the first combo with their floor colour.
    const std::pair<int, ColorTag> fixedFloors[] = {{11, ColorTag::Purple}, {15, ColorTag::Pink}, {30, ColorTag::Blue}};
    // The combos are searched by floor colour alone; a single match is enough for the level to
    // have its scenery.
    for (const auto& [level, color] : fixedFloors)
        if (std::none_of(
                reskin.manualCombos.begin(), reskin.manualCombos.end(),
                [color = color](const ReskinResources::ManualCombo& combo) { return combo.floorColor == color; }))
            Report(file, "ReskinResources.manualCombos",
                   "no combo with a " + ReskinItem::ColorName(color) + " floor, which level index " +
                       std::to_string(level) + " needs");
}

void ContentValidator::CheckReskinItem(const ReskinItem& item)
{
    const std::string file = FileOf(&item);
    if (!item.prefab)
        Report(file, "ReskinItem.prefab", "none: the item dresses nothing");
    else if (const ReskinBase* base = item.prefab.Prototype(); base && base->guid.empty())
        Report(FileOf(item.prefab.Get()), FieldOf(*base, "guid"), "empty: the reskin cannot tell this kind apart");
    if (item.entries.empty()) Report(file, "ReskinItem.entries", "empty: the kind never changes its look");
    std::set<ColorTag> tags;
    for (std::size_t i = 0; i < item.entries.size(); ++i) {
        const ReskinItem::Entry& entry = item.entries[i];
        const std::string field = "ReskinItem.entries[" + std::to_string(i) + "]";
        // insert says whether the tag was new, so the second entry of a colour is the one
        // reported. The same set is used at the end to find the colours that have no entry.
        if (!tags.insert(entry.tag).second)
            Report(file, field + ".tag",
                   "a second " + ReskinItem::ColorName(entry.tag) + " entry: the first one is always taken");
        // The tests go from the general to the particular. An empty object ends the chain, then
        // items that are not Decor must hold a material, and what remains is Decor, which may hold
        // a material or a sprite. A sprite therefore passes on a Decor item and is reported on a
        // Car.
        if (!entry.obj)
            Report(file, field + ".obj", "none");
        else if (item.type != ReskinItem::Type::Decor && !entry.obj.AsMaterial())
            Report(file, field + ".obj", "not a material: cars wear materials only");
        else if (!entry.obj.AsMaterial() && !entry.obj.AsSprite())
            Report(file, field + ".obj", "neither a material nor a sprite");
    }
    // The full set of colours is asked of Car items alone; Enemy and Decor items may have as many
    // entries as they like.
    if (item.type != ReskinItem::Type::Car) return;
    std::string missing;
    // Gathers the absent colours into one message, such as "no Pink, Blue", instead of one problem
    // for each.
    for (int c = 0; c < ColorCount; ++c)
        if (!tags.contains(static_cast<ColorTag>(c)))
            missing += (missing.empty() ? "" : ", ") + ReskinItem::ColorName(static_cast<ColorTag>(c));
    if (!missing.empty())
        Report(file, "ReskinItem.entries",
               "no " + missing + ": a player model needs all " + std::to_string(ColorCount) + " colours");
}

// Checks the convoy and the traffic against the reskin items that should dress them. reskin may be
// null when its file did not load; models are then still asked for a ReskinBase, but whether an
// item dresses them is left open.
void ContentValidator::CheckCars(const CarResources& cars, const ReskinResources* reskin)
{
    const std::string file = FileOf(&cars);
    // The items by the kind they dress and what they are for.
    std::map<std::string, ReskinItem::Type> kinds;
    if (reskin)
        for (const auto& item : reskin->reskinItems)
            if (item) kinds.emplace(item->PrefabGuid(), item->type);
    // Shared by the convoy and the traffic. The model's guid must lead to an item of the given
    // type: a car whose guid belongs to an Enemy item is reported just like one with no item at
    // all. emplace above keeps the first item of a kind, so a duplicate does not change the
    // answer.
    auto checkSkin = [&](const std::string& field, const engine::GameObject* model, ReskinItem::Type type,
                         const char* kind) {
        const ReskinBase* base = model->GetComponent<ReskinBase>();
        if (!base) {
            Report(file, field, PathOf(model) + " has no ReskinBase: it keeps its template look");
            return;
        }
        auto found = kinds.find(base->guid);
        if (reskin && (found == kinds.end() || found->second != type))
            Report(file, field,
                   "no " + std::string(kind) + " item in ReskinResources dresses '" + base->guid + "' (" +
                       PathOf(model) + ")");
    };

    if (cars.cars.empty()) Report(file, "CarResources.cars", "empty: there is no convoy");
    bool anyEnabled = false;
    for (std::size_t i = 0; i < cars.cars.size(); ++i) {
        const std::string field = "CarResources.cars[" + std::to_string(i) + "]";
        const Car* car = cars.cars[i].Prototype();
        if (!car) {
            Report(file, field, "none");
            continue;
        }
        anyEnabled = anyEnabled || !car->tempDisable;
        checkSkin(field, car->GetGameObject(), ReskinItem::Type::Car, "Car");
    }
    // The first condition keeps an empty list from being reported twice, as the message before the
    // loop covers it. A list whose entries all fail to build does end up here as well, since none
    // of them can set anyEnabled.
    if (!cars.cars.empty() && !anyEnabled)
        Report(file, "CarResources.cars", "every car has tempDisable set: there is no convoy");

    if (cars.enemyCars.empty()) Report(file, "CarResources.enemyCars", "empty: the crossings have no traffic");
    bool anyChance = false;
    for (std::size_t i = 0; i < cars.enemyCars.size(); ++i) {
        const std::string field = "CarResources.enemyCars[" + std::to_string(i) + "]";
        const EnemyCar* enemy = cars.enemyCars[i].Prototype();
        if (!enemy) {
            Report(file, field, "none");
            continue;
        }
        // A single vehicle with a positive chance is enough; those with zero are accepted, as they
        // may be left out on purpose.
        anyChance = anyChance || enemy->spawnChance > 0;
        checkSkin(field, enemy->GetGameObject(), ReskinItem::Type::Enemy, "Enemy");
    }
    if (!cars.enemyCars.empty() && !anyChance)
        Report(file, "CarResources.enemyCars", "no car has a positive spawnChance: the crossings stay empty");
    // needsTrain comes from the piece checks, so a game without rail crossings may leave the train
    // unset.
    if (needsTrain && !cars.train) Report(file, "CarResources.train", "none, yet pieces have rail crossings");
    CheckContacts(cars);
}

namespace {

/// A colour the convoy drives on, and the first place it was found.
struct Surface {
    engine::Color color;
    std::string where;
};

/// The road a piece's path runs on: at each point, the topmost mesh (in its own space, so a turned
/// piece is measured as laid) that the point lies on; the colours that carry at least a sixth of
/// the path are the road (stop lines, zebras and rail sleepers are marks on it, not the road).
void AddRoadSurfaces(const std::string& file, const MapPiece& piece, std::vector<Surface>& out)
{
    const Road* road = piece.road.Get();
    if (!road) return;
    const Corvid::ProcessedPathGroup path(road->pathGroup);
    std::vector<engine::MeshRenderer*> renderers =
        piece.GetGameObject()->GetComponentsInChildren<engine::MeshRenderer>(true);
    // The number beside each surface is how many path points lie on it; the object kept with it is
    // the first one met in that colour.
    std::vector<std::pair<Surface, int>> found;
    for (const auto& point : path.points) {
        const engine::Vector3 at = road->GetTransform()->TransformPoint(point.pos);
        const engine::MeshRenderer* top = nullptr;
        float topY = 0.0f;
        for (const engine::MeshRenderer* renderer : renderers) {
            // Without a mesh there are no bounds to test and without a material no colour to
            // record.
            if (!renderer->GetMesh() || !renderer->SharedMaterial()) continue;
            const engine::Transform* t = renderer->GetTransform();
            const engine::Bounds local = renderer->GetMesh()->LocalBounds();
            const engine::Vector3 p = t->InverseTransformPoint(at);
            const engine::Vector3 lo = local.Min(), hi = local.Max();
            // The test uses the box of the mesh in its own axes, seen from above. A road turned by
            // 45 degrees keeps its narrow outline this way, while a box along the world's axes
            // would take in the ground beside it.
            if (p.x < lo.x || p.x > hi.x || p.z < lo.z || p.z > hi.z) continue;
            // What the car stands on: a surface within a hand's breadth of the path, not a bridge above.
            const float y = t->TransformPoint(engine::Vector3(p.x, hi.y, p.z)).y;
            // For a path point at height 0 a surface counts from -0.5 to 0.1. Among those the
            // highest wins, so a road laid over the ground hides the ground; at equal height the
            // first one found stays.
            if (y > at.y + 0.1f || y < at.y - 0.5f || (top && y <= topY)) continue;
            top = renderer;
            topY = y;
        }
        if (!top) continue;
        const engine::Color color = top->SharedMaterial()->GetColor();
        // Colours are compared as their hex text, so two that differ by less than one step of that
        // notation count as the same surface.
        auto same = std::find_if(found.begin(), found.end(),
                                 [&](const auto& f) { return Contrast::Hex(f.first.color) == Contrast::Hex(color); });
        if (same == found.end())
            found.push_back({{color, file + ": " + PathOf(top->GetGameObject())}, 1});
        else
            ++same->second;
    }
    for (const auto& [surface, count] : found) {
        const bool known = std::any_of(out.begin(), out.end(), [&candidate = surface](const Surface& s) {
            return Contrast::Hex(s.color) == Contrast::Hex(candidate.color);
        });
        // Multiplied and not divided, so that nothing is rounded off: of 32 points a colour needs
        // 6, as 5 * 6 = 30 falls short, while 32 / 6 would have been cut to 5. Points that lie on
        // no mesh still count in the total.
        if (!known && count * 6 >= static_cast<int>(path.points.size())) out.push_back(surface);
    }
}

std::string Ratio(float value)
{
    std::ostringstream text;
    text.setf(std::ios::fixed);
    text.precision(2);
    text << value;
    return text.str();
}

} // namespace

void ContentValidator::CheckContrast(const MapResources& catalogue, const ReskinResources& reskin)
{
    std::vector<Surface> road;
    for (const auto& entry : catalogue.mapPieces)
        if (const MapPiece* piece = entry.Prototype()) AddRoadSurfaces(FileOf(entry.Get()), *piece, road);
    // The search below starts from the first surface, so an empty list has to end here; there is
    // nothing to compare with anyway.
    if (road.empty()) return;
    // The worst pairing of a colour with the road: one message for each colour that fails.
    auto worst = [&](engine::Color color) {
        const Surface* found = &road.front();
        // Compares by ratio and keeps the lowest. The pointer stays good because the list no
        // longer grows at this stage.
        for (const Surface& s : road)
            if (Contrast::Ratio(color, s.color) < Contrast::Ratio(color, found->color)) found = &s;
        return found;
    };
    for (const auto& item : reskin.reskinItems) {
        if (!item || item->type != ReskinItem::Type::Car) continue;
        for (std::size_t i = 0; i < item->entries.size(); ++i) {
            const engine::MaterialPtr material = item->entries[i].obj.AsMaterial();
            // An entry without a material was reported with its item in CheckReskinItem and has no
            // colour to measure.
            if (!material) continue;
            const Surface* s = worst(material->GetColor());
            const float ratio = Contrast::Ratio(material->GetColor(), s->color);
            if (ratio < Contrast::MinConvoyOnRoad)
                Report(FileOf(item.get()), "ReskinItem.entries[" + std::to_string(i) + "].obj",
                       ReskinItem::ColorName(item->entries[i].tag) + " " + Contrast::Hex(material->GetColor()) +
                           " on the road's " + Contrast::Hex(s->color) + " (" + s->where + ") has a contrast of " +
                           Ratio(ratio) + ", under " + Ratio(Contrast::MinConvoyOnRoad) +
                           ": the convoy melts into the asphalt");
        }
    }
    const ReskinItem* floorItem = reskin.manualComboLink.floorItem.get();
    if (!floorItem) return;
    for (std::size_t i = 0; i < reskin.manualCombos.size(); ++i) {
        // A floor colour without an entry gives a null material and is skipped, as CheckReskin has
        // named it. Beyond that test entry is known to be set, which the message relies on. A
        // floor colour used by two combos is reported for both.
        const ReskinItem::Entry* entry = floorItem->FindEntry(reskin.manualCombos[i].floorColor);
        const engine::MaterialPtr material = entry ? entry->obj.AsMaterial() : nullptr;
        if (!material) continue;
        const Surface* s = worst(material->GetColor());
        const float ratio = Contrast::Ratio(material->GetColor(), s->color);
        if (ratio < Contrast::MinRoadOnGround)
            Report(FileOf(&reskin), "ReskinResources.manualCombos[" + std::to_string(i) + "].floorColor",
                   "the ground " + ReskinItem::ColorName(entry->tag) + " " + Contrast::Hex(material->GetColor()) +
                       " (" + FileOf(floorItem) + ") against the road's " + Contrast::Hex(s->color) + " (" + s->where +
                       ") has a contrast of " + Ratio(ratio) + ", under " + Ratio(Contrast::MinRoadOnGround) +
                       ": the road does not read as a road");
    }
}

void ContentValidator::CheckContacts(const CarResources& cars)
{
    // The enemy cars and the train in one list, each with its file, because a convoy car has to be
    // able to hit any of them.
    std::vector<std::pair<std::string, const EnemyVehicle*>> vehicles;
    for (const auto& enemy : cars.enemyCars)
        if (const EnemyVehicle* vehicle = enemy.Prototype()) vehicles.emplace_back(FileOf(enemy.Get()), vehicle);
    if (const EnemyVehicle* train = cars.train.Prototype()) vehicles.emplace_back(FileOf(cars.train.Get()), train);
    // Missing colliders are reported in a loop of their own; inside the pairing below the same
    // vehicle would come up once for every car.
    for (const auto& [file, vehicle] : vehicles)
        if (!vehicle->col.Get()) Report(file, FieldOf(*vehicle, "col"), "none: it can never hit a car");

    // A crash is a contact between a car's collider and a vehicle's solid one, so their layers must meet.
    engine::PhysicsLayers layers;
    layers.Load();
    TakeLog(); // the layer file's own faults were reported when it was read
    // Writes a layer as its number with the name behind it, such as "8 (Cars)", or as the number
    // alone when the layer has no name.
    auto layerName = [&](int layer) {
        const std::string& name = layers.LayerToName(layer);
        return std::to_string(layer) + (name.empty() ? std::string() : " (" + name + ")");
    };
    // The pairs of layers already reported, the car's first. Many cars and vehicles share the same
    // two layers, and one wrong switch in the table should give one message, with the first two
    // objects that showed it.
    std::set<std::pair<int, int>> apart;
    for (const auto& entry : cars.cars) {
        const Car* car = entry.Prototype();
        if (!car) continue;
        const engine::BoxCollider* box = car->bc.Get();
        if (!box) {
            Report(FileOf(entry.Get()), FieldOf(*car, "bc"), "none: the car has nothing to crash with");
            continue;
        }
        for (const auto& [file, vehicle] : vehicles) {
            const engine::Collider* solid = vehicle->col.Get();
            if (!solid) continue;
            // The layers are read from the objects that carry the colliders, which may be children
            // on another layer than the vehicle's root.
            const int a = box->GetGameObject()->Layer(), b = solid->GetGameObject()->Layer();
            // The table is asked first, so a pair is remembered only once it is known not to
            // collide.
            if (!layers.Collide(a, b) && apart.emplace(a, b).second)
                Report(std::string(engine::PhysicsLayers::AssetName) + ".json", "",
                       "layer " + layerName(a) + " of " + PathOf(box->GetGameObject()) + " and layer " + layerName(b) +
                           " of " + PathOf(solid->GetGameObject()) + " (" + file + ") never collide: no car can crash");
        }
    }
}

// Checks the templates every level is built from. catalogue may be null when it did not load; the
// scenery's id is then not looked up.
void ContentValidator::CheckPrefabs(const MapResources* catalogue)
{
    auto prefabs = engine::Resources::Load<PrefabResources>(PrefabResources::AssetName);
    if (!prefabs) return;
    const std::string file = FileOf(prefabs.get());
    // What every level shows; the feedback pop-ups may be left out.
    const std::pair<const char*, bool> needed[] = {{"levelRootPrefab", bool(prefabs->levelRootPrefab)},
                                                   {"floorPrefab", bool(prefabs->floorPrefab)},
                                                   {"coinPrefab", bool(prefabs->coinPrefab)},
                                                   {"finishLinePrefab", bool(prefabs->finishLinePrefab)}};
    // These say whether a template is set at all; whether it can be built was tried when its file
    // was read.
    for (const auto& [name, set] : needed)
        if (!set) Report(file, std::string("PrefabResources.") + name, "none: every level needs it");
    const LevelRoot* root = prefabs->levelRootPrefab.Prototype();
    if (!root) return;
    const std::string rootFile = FileOf(prefabs->levelRootPrefab.Get());
    // The root names a default piece of scenery by template, but its id must also be found in the
    // catalogue, so both are tested.
    const MapPiece* scenery = root->startAndEndExtraMap.Prototype();
    if (!scenery)
        Report(rootFile, FieldOf(*root, "startAndEndExtraMap"),
               "none: levels without their own start and end scenery get none");
    else if (catalogue && !catalogue->GetPiece(scenery->mpID))
        Report(rootFile, FieldOf(*root, "startAndEndExtraMap"),
               "its id '" + scenery->mpID + "' has no template in MapResources");
}

void ContentValidator::CheckSpawnConfigs()
{
    // Goes through the loaded configurations and not through the levels, so one that no level
    // names yet is checked too.
    for (const auto& config : engine::Resources::LoadedAssets<SpawnConfig>()) {
        const std::string file = FileOf(config.get());
        for (const LevelLimits::Problem& problem : LevelLimits::CheckSpawn(*config))
            Report(file, problem.field, problem.message);
    }
    auto global = engine::Resources::Load<GlobalConfig>("GlobalConfig");
    if (!global) return;
    const std::string file = FileOf(global.get());
    if (global->averageCarLength <= 0)
        Report(file, "GlobalConfig.averageCarLength",
               Number(global->averageCarLength) + ": gaps need a positive length");
    // The lower end is enough to test, since it is the smallest gap the range can give: 0 to 2
    // passes, and -1 to 2 is reported.
    if (global->enemyCarDistanceRandomness.Min() < 0)
        Report(file, "GlobalConfig.enemyCarDistanceRandomness",
               global->enemyCarDistanceRandomness.ToString() + ": a gap cannot be negative");
}

// Runs the whole check from the command line: it sets up a scratch data folder and a headless
// engine, prints a line for each problem and a summary, and returns 0 for clean content and 1
// otherwise, which a script can use as the exit code.
int ContentValidator::Command(std::ostream& out)
{
    namespace fs = std::filesystem;
    // Templates wake when they are built: let them write nothing into the player's data.
    const std::string playerData = engine::Application::DataDirectory();
    std::string pattern = (fs::temp_directory_path() / "lanedash-validate-XXXXXX").string();
    // mkdtemp writes the final name over the X's, so it needs a buffer it may change. The pointer
    // it returns leads into pattern, which therefore has to live as long as dataDir is used.
    const char* dataDir = mkdtemp(pattern.data());
    if (dataDir) engine::Application::SetDataDirectory(dataDir);
    engine::Application::SetHeadless(true);
    std::vector<Problem> found;
    int fileCount = 0;
    {
        // The block ends the engine before the data folder is taken away, as objects may still use
        // it while they are torn down. The results are copied to variables outside, since the
        // validator goes with the block.
        engine::Engine engine;
        ContentValidator validator;
        found = validator.Run();
        fileCount = validator.FileCount();
    }
    // Closed while the scratch folder still exists and is still the data directory, so that the
    // preferences are finished with it before it is deleted and the player's folder is put back.
    engine::Prefs::Close();
    if (dataDir) {
        std::error_code ec;
        fs::remove_all(dataDir, ec);
        engine::Application::SetDataDirectory(playerData);
    }
    for (const Problem& problem : found) out << problem.ToString() << "\n";
    // The total is printed even without problems, so a run over the wrong folder or an empty one
    // can be told from a good result.
    out << "Content of " << engine::Application::ResourcesDirectory() << ": " << fileCount << " files, " << found.size()
        << (found.size() == 1 ? " problem" : " problems") << "\n";
    return found.empty() ? 0 : 1;
}
