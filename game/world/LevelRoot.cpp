/*
 * Builds one level under its parent objects and runs the convoy through it stop by stop.
 * SetupLevel makes the map, the joined play path, floor, finish line and skins; SetupDynamics then
 * adds the cars, and StartPlaying opens stop 0. MoveCar sends the front waiting car off, and once
 * the rear car leaves, a follow routine tracks it and advances `currentStopIndex`. That index is
 * the shared state: it decides which cars are waiting, which crossings run, where the camera looks
 * and where a second chance puts the cars back.
 */
#include "game/world/LevelRoot.h"
#include "framework/persistence/Settings.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "bridge/config/GlobalConfig.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/log/Log.h"
#include "engine/math/Color.h"
#include "engine/math/Mathf.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/reflect/Reflect.h"
#include "engine/render/ParticleSystem.h"
#include "engine/resources/Instantiate.h"
#include "engine/time/Time.h"
#include "game/camera/CameraController.h"
#include "game/session/GameController.h"
#include "game/session/Level.h"
#include "game/session/LevelPopulator.h"
#include "game/vehicles/Car.h"
#include "game/vehicles/EnemyCar.h"
#include "game/vehicles/EnemyRoadBase.h"
#include "game/vehicles/EnemyVehicle.h"
#include "game/vehicles/SpawnConfig.h"
#include "game/world/CombinedPlayPath.h"
#include "game/world/Floor.h"
#include "game/world/MapPiece.h"
#include "game/world/PrefabResources.h"
#include "game/world/ReskinBase.h"
#include "game/world/ReskinHolder.h"
#include "game/world/ReskinResources.h"
#include "game/world/Road.h"
#include "kit/base/ObjectExtensions.h"
#include "kit/base/SuperLog.h"
#include "kit/math/ArrayExtensions.h"

REFLECT_TYPE(LevelRoot, engine::Component)
{
    type.Field("mapPieceParent", &LevelRoot::mapPieceParent)
        .Field("extraMapPieceParent", &LevelRoot::extraMapPieceParent)
        .Field("decorParent", &LevelRoot::decorParent)
        .Field("carParent", &LevelRoot::carParent)
        .Field("enemyParent", &LevelRoot::enemyParent)
        .Field("reskinHolder", &LevelRoot::reskinHolder)
        .Field("startAndEndExtraMap", &LevelRoot::startAndEndExtraMap)
        .Field("levelIndex", &LevelRoot::levelIndex)
        .Field("mapTheme", &LevelRoot::mapTheme)
        .Field("currentStopIndex", &LevelRoot::currentStopIndex)
        .Field("followingCar", &LevelRoot::followingCar)
        .Field("playing", &LevelRoot::playing)
        .Property("progress", &LevelRoot::progress)
        .Property("canMoveCar", &LevelRoot::canMoveCar)
        .Method("OnBackdoorReskin", &LevelRoot::OnBackdoorReskin);
}

namespace {

/// How much faster game time runs while the rear car drives to the next stop.
constexpr float FollowSpeedup = 1.35f;
/// Step of the chain test's ray casts along the path.
constexpr float ChainProbeStep = 0.25f;

/// A crossing vehicle on the way between two cars breaks their chain.
bool BreaksChain(const engine::RaycastHit& hit)
{
    // The collider that was hit may sit on a child object, so the vehicle is looked for up the
    // hierarchy.
    return hit.collider && hit.collider->GetComponentInParent<EnemyVehicle>();
}
/// The play path starts this far before the first road's own start, so the convoy rolls in.
constexpr float LeadIn = 5.0f;

const engine::Color ProblemColor = engine::Color::Red();

// The finish line's confetti cannons go off once, each with a full load, when the level is won;
// not at all for a player who asked for less flashing.
void FireConfetti(engine::GameObject* finishLine)
{
    if (!finishLine || Tandem::Settings::ReduceFlashing()) return;
    for (engine::ParticleSystem* cannon : finishLine->GetComponentsInChildren<engine::ParticleSystem>())
        cannon->Emit(cannon->MaxParticles());
}

} // namespace

LevelRoot::LevelRoot() = default;
LevelRoot::~LevelRoot() = default;

// Levels below 10 are city. From there on each theme is seeded with its name and the level number,
// for example "City12" and "Forest12", so the seeds depend on nothing but the level.
MapTheme LevelRoot::ThemeForLevel(int index)
{
    if (index < 10) return MapTheme::City;
    static const std::pair<MapTheme, const char*> candidates[] = {{MapTheme::City, "City"},
                                                                  {MapTheme::Forest, "Forest"}};
    const std::string levelText = std::to_string(index);
    std::vector<MapTheme> themes;
    for (const auto& [theme, name] : candidates) themes.push_back(theme);
    auto picked = Corvid::ArrayExtensions::GetRandom(
        themes, Corvid::ArrayExtensions::SeedFunc<MapTheme>([&](const MapTheme& theme) {
            for (const auto& [candidate, name] : candidates)
                if (candidate == theme) return std::optional<std::string>(name + levelText);
            return std::optional<std::string>();
        }));
    return picked ? *picked : MapTheme::City;
}

void LevelRoot::SetupLevel(int lvli, std::shared_ptr<Level> lvl)
{
    // Setup happens once per root; a second call keeps the first level and drops the new one.
    if (level) {
        engine::Log::Warning("LevelRoot is already setup. Why setup again? Skipping...");
        return;
    }
    levelIndex = lvli;
    level = std::move(lvl);
    PickRandomMapTheme();

    ObjectExtensions::ClearChildren(mapPieceParent.Get());
    mapPieces = LevelPopulator::CreateMapPieces(level.get(), mapPieceParent.Get());
    for (const auto& piece : mapPieces)
        if (piece) piece->OnSpawnedInRoot(this);

    ObjectExtensions::ClearChildren(extraMapPieceParent.Get());
    extraMapPieces =
        LevelPopulator::CreateExtraMapPieces(level.get(), mapPieces, extraMapPieceParent.Get(), startAndEndExtraMap);
    for (const auto& piece : extraMapPieces)
        if (piece) piece->OnSpawnedInRoot(this);

    // Shifts the first road's first point before the play path is built, because CombinedPlayPath
    // processes the points in its constructor; a later shift would leave its lengths and stops
    // unchanged.
    if (!mapPieces.empty() && mapPieces.front() && mapPieces.front()->road) {
        Road* road = mapPieces.front()->road.Get();
        if (!road->pathGroup.paths.empty() && !road->pathGroup.paths.front().points.empty())
            road->pathGroup.paths.front().points.front() += road->pathStartDir * LeadIn;
    }
    combinedPlayPath = std::make_unique<CombinedPlayPath>(mapPieces);

    ObjectExtensions::ClearChildren(decorParent.Get());

    auto prefabs = PrefabResources::Instance();
    if (prefabs) {
        floor = engine::Instantiate(prefabs->floorPrefab, GetTransform());
        if (floor) floor->OnSpawned(this);
        finishLine = engine::Instantiate(prefabs->finishLinePrefab, GetTransform());
        if (finishLine && !combinedPlayPath->stopPoints.empty()) {
            // Two units beyond the place where the last crossing ends; the clamped lookup holds it
            // on the path if the last road is shorter than that.
            const float at = combinedPlayPath->stopPoints.back().endInterp.distance + 2.0f;
            if (auto place = combinedPlayPath->Interpolate(at, true)) {
                engine::Transform* t = finishLine->GetTransform();
                t->SetPosition(place->Position());
                if (place->Direction().SqrMagnitude() > 0.0f) t->SetForward(place->Direction());
            }
        }
    }
    // Runs after the pieces and the floor exist, since the skins to dress are collected from this
    // object's children.
    SetupReskin();
}

void LevelRoot::PickRandomMapTheme() { mapTheme = ThemeForLevel(levelIndex); }

void LevelRoot::SetupReskin()
{
    auto resources = ReskinResources::Instance();
    if (!resources) return;
    const auto config = GlobalConfig::Values();
    GameController* game = GameController::Current();
    SetupReskin(*resources, config->myCarColorType, config->mapTheme, game ? &game->keptScenery : nullptr);
}

// Works in two passes. The first refills the holder's material lists, keyed by prefab: cars get
// the entries in the level's car colors, traffic gets those outside the avoided colors. The second
// dresses the scenery already in the hierarchy with one color combination. Without a combination
// the scenery keeps its look, but the holder has been refilled by then.
void LevelRoot::SetupReskin(ReskinResources& resources, GlobalConfig::MyCarColorType mode, MapTheme configuredTheme,
                            ReskinResources::KeptCombos* keptScenery)
{
    const std::vector<ReskinItem::ColorTag> carColors = resources.CarColors(levelIndex, mode);
    std::vector<ReskinItem::ColorTag> avoided = ReskinResources::AvoidedColors(carColors, mode);

    if (ReskinHolder* holder = reskinHolder.Get()) {
        holder->carMaterials.clear();
        holder->enemyCarMaterials.clear();
        for (const auto& item : resources.reskinItems) {
            if (!item) continue;
            if (item->type == ReskinItem::Type::Car) {
                ReskinHolder::CarMaterials materials;
                for (const ReskinItem::Entry* entry : item->FindEntries(carColors)) {
                    materials.emplace_back(entry->tag, entry->obj.AsMaterial());
                }
                holder->carMaterials[item->PrefabGuid()] = std::move(materials);
            } else if (item->type == ReskinItem::Type::Enemy) {
                std::vector<engine::MaterialPtr> materials;
                // Entries without a material are dropped here, so the traffic list may end up
                // shorter than the entries found, or empty.
                for (const ReskinItem::Entry* entry : item->FindEntriesExcept(avoided))
                    if (engine::MaterialPtr material = entry->obj.AsMaterial()) materials.push_back(material);
                holder->enemyCarMaterials[item->PrefabGuid()] = std::move(materials);
            }
        }
    }

    // The forest's scenery is red already: keep the floor off red there (traffic is not affected).
    if (configuredTheme == MapTheme::Forest) {
        avoided.push_back(ReskinItem::ColorTag::Red);
        avoided.push_back(ReskinItem::ColorTag::Red2);
    }
    const ReskinResources::ItemColors* combo = resources.SceneryCombo(levelIndex, avoided, keptScenery);
    if (!combo) return;

    // Skins are grouped by `guid` so that the combination is searched once per kind of object and
    // all objects of a kind get the same look.
    std::vector<std::pair<std::string, std::vector<ReskinBase*>>> groups;
    for (ReskinBase* skin : GetGameObject()->GetComponentsInChildren<ReskinBase>(false)) {
        auto group = std::find_if(groups.begin(), groups.end(), [&](const auto& g) { return g.first == skin->guid; });
        if (group == groups.end())
            groups.emplace_back(skin->guid, std::vector<ReskinBase*>{skin});
        else
            group->second.push_back(skin);
    }
    for (const auto& [guid, members] : groups) {
        if (guid.empty()) continue;
        auto match = std::find_if(combo->begin(), combo->end(),
                                  [&guid = guid](const auto& pair) { return pair.first->PrefabGuid() == guid; });
        if (match == combo->end()) continue;
        const ReskinItem::Entry* entry = match->first->FindEntry(match->second);
        // A color the item has no entry for gives an empty look, which is still handed to the
        // members.
        const ReskinObject look = entry ? entry->obj : ReskinObject{};
        for (ReskinBase* member : members) member->Reskin(look);
    }
}

// Replaces the convoy and clears the traffic while the map stays. Needs SetupLevel first, as the
// cars are created from `level`.
void LevelRoot::SetupDynamics()
{
    ObjectExtensions::ClearChildren(carParent.Get());
    ObjectExtensions::ClearChildren(enemyParent.Get());
    cars = LevelPopulator::CreateCars(level.get(), carParent.Get(), true);
    for (const auto& car : cars)
        if (car) car->OnSpawnedInRoot(this);
}

// Pieces and cars are started before the first stop is opened, and the camera jumps there instead
// of gliding. Time entries left in the "game" group, the one MoveCar's speed-up uses, are dropped
// so that play begins without them.
void LevelRoot::StartPlaying()
{
    playing = true;
    for (const auto& piece : mapPieces)
        if (piece) piece->StartPlaying();
    for (const auto& car : cars)
        if (car) car->StartPlaying();
    SwitchToStop(0);
    MoveCameraToStop(true);
    Corvid::TimeManager::RemoveTimeEntries("game");
}

void LevelRoot::StopPlaying()
{
    // Reset by hand because StopAllRoutines below ends a running follow before it can clear the
    // flag, and MoveCar refuses to work while it is set.
    followingCar = false;
    playing = false;
    for (const auto& car : cars)
        if (car) car->StopPlaying();
    for (const auto& piece : mapPieces)
        if (piece) piece->StopPlaying();
    if (speedupEntry) Corvid::TimeManager::RemoveTimeEntry(speedupEntry);
    speedupEntry = nullptr;
    StopAllRoutines();
}

void LevelRoot::SwitchToStop(int stopIndex)
{
    currentStopIndex = stopIndex;
    // Only the pieces of the current stop and the next one are active; a piece without a stop (it
    // has no road) never is.
    for (const auto& pieceRef : mapPieces) {
        MapPiece* piece = pieceRef.Get();
        if (!piece) continue;
        // At stop 0 the pieces of stops 0 and 1 run. At the last stop the second lookup returns
        // null, which matches no piece here.
        const bool active = piece == PieceAtStop(stopIndex) || piece == PieceAtStop(stopIndex + 1);
        piece->Activate(active);
        for (const auto& crossing : piece->enemyRoads)
            if (crossing) crossing->Activate(active);
    }
}

int LevelRoot::StopCount() const
{
    return combinedPlayPath ? static_cast<int>(combinedPlayPath->stopPoints.size()) : 0;
}

MapPiece* LevelRoot::PieceAtStop(int stopIndex) const
{
    const CombinedPlayPath::StopPoint* stop =
        combinedPlayPath ? combinedPlayPath->GetStopPoint(stopIndex, false) : nullptr;
    return stop ? stop->mapPiece.Get() : nullptr;
}

void LevelRoot::MoveCameraToStop(bool instant)
{
    // Once the index is past the last stop this is null even though it is clamped, and the camera
    // stays where it is.
    const CombinedPlayPath::StopPoint* stop =
        combinedPlayPath ? combinedPlayPath->GetStopPoint(currentStopIndex, true) : nullptr;
    if (!stop || !stop->mapPiece) return;
    CameraController* camera = CameraController::Current();
    if (!camera) return;
    if (instant) camera->ClearTweens();
    if (engine::Camera* pose = stop->mapPiece->focusCamera()) camera->GoTo(pose, instant);
}

bool LevelRoot::IsWaiting(const Car* car) const { return car && car->stopIndex == currentStopIndex; }

Car* LevelRoot::FrontWaitingCar() const
{
    // `cars` is ordered from the front of the convoy to the rear, so the first match is the
    // foremost waiting car.
    auto waiting = std::find_if(cars.begin(), cars.end(), [this](const auto& car) { return IsWaiting(car.Get()); });
    return waiting == cars.end() ? nullptr : waiting->Get();
}

int LevelRoot::WaitingCarCount() const
{
    return static_cast<int>(
        std::count_if(cars.begin(), cars.end(), [this](const auto& car) { return IsWaiting(car.Get()); }));
}

std::vector<engine::Ref<Car>>::const_iterator LevelRoot::FirstCrashedCar() const
{
    return std::find_if(cars.begin(), cars.end(), [](const auto& car) { return car && car->isCrashed; });
}

bool LevelRoot::AnyCarCrashed() const { return FirstCrashedCar() != cars.end(); }

// Sends off one car per call. Nothing moves while the camera follows the rear car, because
// `currentStopIndex` still names the stop being left. A car that has not yet rolled up to the line
// goes only with `allowPreMove`.
void LevelRoot::MoveCar(bool allowPreMove)
{
    if (!playing || followingCar) return;
    Car* car = FrontWaitingCar();
    if (!car) return;
    if (!car->StandsAtLine() && !allowPreMove) return;
    car->MoveNextStop();

    // Cars ahead of the rear one leave without further effect; the rear car's departure ends the
    // work at this stop.
    if (car != cars.back().Get()) return;
    speedupEntry = Corvid::TimeManager::Change(FollowSpeedup, -1.0f, false, false, "game");
    // With three stops, the rear car is followed from stops 0 and 1. From stop 2 there is nowhere
    // to advance to, so the index stays and OnCarPassStopEnd handles the finish.
    if (currentStopIndex < StopCount() - 1) FollowCar(car, [this] { OnFollowComplete(); });
}

void LevelRoot::FollowCar(Car* car, std::function<void()> onComplete)
{
    StartRoutine(DoFollowCar(car, std::move(onComplete)));
}

// Keeps the camera on the car until it stands, is gone, or any car has crashed; `onComplete` runs
// in each of these cases and has to check for a crash itself. Both parameters are taken by value
// because the routine outlives the call that started it.
engine::Routine LevelRoot::DoFollowCar(engine::Ref<Car> car, std::function<void()> onComplete)
{
    followingCar = true;
    const double started = engine::Time::TimeSinceStart();
    // Gives the car up to one second to start moving. Without the wait, a car not yet under way
    // would look as if it had already arrived, and the follow would end at once.
    co_await engine::WaitUntil{[&] { return !car || car->moving || engine::Time::TimeSinceStart() - started >= 1.0; }};
    while (car && car->moving && !AnyCarCrashed()) {
        if (CameraController* camera = CameraController::Current()) camera->GoTo(car.Get(), false);
        co_await engine::NextFrame{};
    }
    followingCar = false;
    if (onComplete) onComplete();
}

void LevelRoot::OnFollowComplete()
{
    if (speedupEntry) Corvid::TimeManager::RemoveTimeEntry(speedupEntry);
    // After a crash the stop index must not advance: OnSecondChanceReceived puts the cars back at
    // `currentStopIndex`.
    if (AnyCarCrashed()) return;
    SwitchToStop(currentStopIndex + 1);
    MoveCameraToStop(false);
    // The index has already advanced here, so the extra piece that goes quiet is the one numbered
    // after the stop just left: arriving at stop 2 stops the crossings of extra piece 1.
    if (currentStopIndex > 0 && currentStopIndex < static_cast<int>(extraMapPieces.size()))
        if (MapPiece* extra = extraMapPieces[static_cast<std::size_t>(currentStopIndex - 1)].Get())
            for (const auto& crossing : extra->enemyRoads)
                if (crossing) crossing->Activate(false);
}

void LevelRoot::OnCarCrashEnemy(Car* car, EnemyVehicle* enemy)
{
    // Every car hears of the crash before the game controller reacts to it.
    for (const auto& c : cars)
        if (c) c->OnACarCrashed();
    if (GameController* controller = GameController::Current()) controller->OnCarCrashEnemy(car, enemy);
}

// Returns how many links hold without a break, counted forward from `car`. For car 3 the pairs are
// 3-2, 2-1 and 1-0; if a vehicle stands between 2 and 1, the result is 1 and car 1 is told that it
// is cut off. The front car has nobody ahead and gets 0. Because of that notice, asking is not
// free of side effects.
int LevelRoot::CountConsecutiveAhead(const Car* car)
{
    // The pairs from this car forward that are close enough to chain; their ways are cast in one go
    // (nothing moves in between), up to the first a crossing vehicle breaks.
    std::vector<std::vector<engine::Vector3>> ways;
    std::vector<Car*> aheads;
    bool broken = false;
    Car* breaker = nullptr; // the car ahead of the pair that breaks the chain
    for (int i = car ? car->carIndex : 0; i >= 1 && i < static_cast<int>(cars.size()); --i) {
        const Car* behind = cars[static_cast<std::size_t>(i)].Get();
        Car* ahead = cars[static_cast<std::size_t>(i - 1)].Get();
        std::vector<engine::Vector3> way;
        if (!behind || !ahead || !ChainWay(behind, ahead, way)) {
            broken = true;
            breaker = ahead;
            break;
        }
        ways.push_back(std::move(way));
        aheads.push_back(ahead);
    }
    const std::size_t open =
        engine::Physics::RaycastAlongEach(ways, engine::Physics::GetMask({"Obstacles"}), BreaksChain);
    // A vehicle found by the casts lies nearer to `car` than the pair that ended the loop, so it
    // replaces that pair's breaker.
    if (open < ways.size()) {
        broken = true;
        breaker = aheads[open];
    }
    if (broken && breaker) breaker->OnDisconnectedFromChain();
    return static_cast<int>(open);
}

void LevelRoot::OnCarPassStopEnd(Car* car)
{
    if (!car) return;
    // Counted before the controller is told, so the chain is judged on the cars as they stand at
    // the moment of passing.
    const int consecutive = CountConsecutiveAhead(car);
    // Held as a Ref and tested again below, since the car may be gone once the controller has
    // handled the pass.
    engine::Ref<Car> passed = car;
    if (GameController* controller = GameController::Current()) controller->OnCarPassStopEnd(car, consecutive);
    if (passed && passed->stopIndex >= StopCount() && !cars.empty() && cars.back() == passed.Get()) {
        FireConfetti(finishLine.Get());
        if (GameController* controller = GameController::Current()) controller->OnCarsCleared(this);
    }
}

// The test for a single pair. Unlike CountConsecutiveAhead it notifies no car.
bool LevelRoot::AreCarsConsecutive(const Car* carBehind, const Car* carAhead) const
{
    std::vector<engine::Vector3> way;
    if (!ChainWay(carBehind, carAhead, way)) return false;
    return !engine::Physics::RaycastAlong(way, engine::Physics::GetMask({"Obstacles"}), BreaksChain);
}

// Decides by distance whether two cars may chain and, if so, fills `probes` with the points to
// cast along. Points are appended, so the caller passes an empty list. The vehicle check itself is
// left to the caller, which lets several pairs be cast together.
bool LevelRoot::ChainWay(const Car* carBehind, const Car* carAhead, std::vector<engine::Vector3>& probes) const
{
    if (!carBehind || !carAhead || carAhead->disconnectedFromChain || !combinedPlayPath) return false;
    // Measured from the rear end of the car behind to the front end of the car ahead. With both 4
    // long and centred at 20 and 26, the span is 28 - 18 = 10; an average length of 4 and four gap
    // weights allow up to 16, so they can chain.
    const float span = (carAhead->roadDistance + carAhead->cachedLength / 2.0f) -
                       (carBehind->roadDistance - carBehind->cachedLength / 2.0f);
    const float averageLength = GlobalConfig::Values()->averageCarLength;
    const std::size_t gapSteps = level && level->spawnConfig ? level->spawnConfig->distance.entries.size()
                                                             : SpawnConfig{}.distance.entries.size();
    if (span > averageLength * static_cast<float>(gapSteps)) return false;

    // Walk the path between the two cars; a crossing vehicle anywhere on it breaks the chain. The
    // last probe ends exactly at the car ahead, so no stretch between them goes unchecked.
    const float from = carBehind->roadDistance;
    const float to = carAhead->roadDistance;
    // Rounded up so that a short remainder gets its own step: from 20 to 20.6 there are 3 steps,
    // with probes at 20, 20.25, 20.5 and 20.6. If the car ahead is not farther along, only the
    // start is probed.
    const int steps = std::max(0, static_cast<int>(std::ceil((to - from) / ChainProbeStep)));
    if (auto start = combinedPlayPath->Interpolate(from, true)) probes.push_back(start->Position());
    for (int i = 1; i <= steps && !probes.empty(); ++i) {
        auto next = combinedPlayPath->Interpolate(std::min(from + ChainProbeStep * static_cast<float>(i), to), true);
        if (!next) break;
        probes.push_back(next->Position());
    }
    return true;
}

void LevelRoot::OnCarReachedEnd(Car* car)
{
    if (car) car->GetGameObject()->SetActive(false);
}

// Puts the first crashed car and everyone behind it back in front of the current stop, crashed or
// not, while the cars ahead of it keep their places and are merely told. Crossings marked with
// `crashRoad` are informed last, when the convoy is already back in place.
void LevelRoot::OnSecondChanceReceived()
{
    MoveCameraToStop(false);
    const auto crashed = FirstCrashedCar();
    if (crashed == cars.end()) {
        Corvid::SuperLog::Log("Second chance when there is no crashed car????", this, "PROBLEM", ProblemColor);
        return;
    }
    const CombinedPlayPath::StopPoint* stop =
        combinedPlayPath ? combinedPlayPath->GetStopPoint(currentStopIndex, true) : nullptr;
    if (!stop) {
        Corvid::SuperLog::Log("Null stop point????", this, "PROBLEM", ProblemColor);
        return;
    }
    // A crash at the last stop leaves the rear car's speed-up running (no follow ends it); the
    // convoy waits at the stop again, so time goes back to normal.
    if (speedupEntry) Corvid::TimeManager::RemoveTimeEntry(speedupEntry);

    // `d` moves back along the path by half a car before and after each placement. With the line
    // at 50 and cars 4 long, the first is centred at 48 with its nose on the line, and the second
    // at 44 minus the gap.
    float d = stop->startInterp.distance;
    for (auto it = crashed; it != cars.end(); ++it) {
        Car* car = it->Get();
        if (!car) continue;
        d -= car->cachedLength / 2.0f;
        car->RespawnAtDistance(currentStopIndex, d);
        d -= car->cachedLength / 2.0f + Car::ConvoyGap;
    }
    for (auto it = cars.begin(); it != crashed; ++it)
        if (*it) (*it)->OnPreviousCarsRespawned();
    for (const auto& piece : mapPieces) {
        if (!piece) continue;
        for (const auto& crossing : piece->enemyRoads)
            if (crossing && crossing->crashRoad) crossing->OnSecondChanceReceived();
    }
}

// A weighted mean of how far each car has come, from 0 to 1. With three cars, two of them through
// and the rear one halfway, it is (1 + 1 + 0.5 * 2) / 4 = 0.75.
float LevelRoot::CalculateCurrentProgress() const
{
    if (!combinedPlayPath || combinedPlayPath->stopPoints.empty() || cars.empty()) return 0.0f;
    // Driven from the first stop line on: rolling up to it is no progress, so a run lost before
    // any crossing shows 0 %.
    const float start = combinedPlayPath->stopPoints.front().startInterp.distance;
    const float length = combinedPlayPath->stopPoints.back().endInterp.distance - start;
    float values = 0.0f, weights = 0.0f;
    for (std::size_t i = 0; i < cars.size(); ++i) {
        const Car* car = cars[i].Get();
        // A car that no longer exists counts as through, with single weight even in the rear
        // place.
        if (!car) {
            values += 1.0f;
            weights += 1.0f;
            continue;
        }
        const float p = length > 0.0f ? engine::Mathf::Clamp((car->roadDistance - start) / length, 0.0f, 1.0f) : 1.0f;
        // The rear car counts double: the level is done only when it is through.
        const float weight = i + 1 == cars.size() ? 2.0f : 1.0f;
        values += p * weight;
        weights += weight;
    }
    return values / weights;
}

// Applies the skins again to a level that is already built. SetupReskin refills the holder and
// dresses the scenery; cars and spawned traffic are then refreshed one by one, after the new
// material lists are in place.
void LevelRoot::OnBackdoorReskin()
{
    SetupReskin();
    for (const auto& car : cars)
        if (car) car->RefreshSkin();
    if (engine::Transform* parent = enemyParent.Get())
        for (EnemyCar* enemy : parent->GetGameObject()->GetComponentsInChildren<EnemyCar>(true)) enemy->RefreshSkin();
}
