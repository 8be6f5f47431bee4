#pragma once
#include <functional>
#include <memory>
#include <vector>

#include "bridge/config/GlobalConfig.h"
#include "bridge/config/MapTheme.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/resources/TemplateRef.h"
#include "engine/routine/Routine.h"
#include "game/world/ReskinResources.h"
#include "kit/time/TimeManager.h"

class Car;
class CombinedPlayPath;
class Decor;
class EnemyVehicle;
class Floor;
class Level;
class MapPiece;
class ReskinHolder;

namespace engine {
class Transform;
}

/// The root of one built level: it owns the pieces, the play path, the floor, the finish line and
/// the convoy, and runs the convoy from stop to stop while the level plays.
class LevelRoot : public engine::Component {
public:
    const char* TypeName() const override { return "LevelRoot"; }

    LevelRoot();
    ~LevelRoot() override;

    engine::Ref<engine::Transform> mapPieceParent;
    engine::Ref<engine::Transform> extraMapPieceParent;
    engine::Ref<engine::Transform> decorParent;
    engine::Ref<engine::Transform> carParent;
    engine::Ref<engine::Transform> enemyParent;
    engine::Ref<ReskinHolder> reskinHolder;
    /// The scenery placed before the first and after the last base piece by default.
    engine::TemplateRef<MapPiece> startAndEndExtraMap;
    int levelIndex = 0;
    std::shared_ptr<Level> level;
    MapTheme mapTheme = MapTheme::City;
    std::unique_ptr<CombinedPlayPath> combinedPlayPath;
    /// In driving order. A piece without a road has no stop, so stops are counted by the play
    /// path (`StopCount`, `PieceAtStop`), never by this list.
    std::vector<engine::Ref<MapPiece>> mapPieces;
    std::vector<engine::Ref<MapPiece>> extraMapPieces;
    /// Index 0 drives first; the last is the rear car.
    std::vector<engine::Ref<Car>> cars;
    std::vector<engine::Ref<Decor>> decors;
    engine::Ref<Floor> floor;
    engine::Ref<engine::GameObject> finishLine;
    int currentStopIndex = 0;
    bool followingCar = false;
    bool playing = false;
    Corvid::TimeManager::Entry speedupEntry;

    float progress() const { return CalculateCurrentProgress(); }
    bool canMoveCar() const { return playing && !followingCar; }
    /// The car still waits at the current stop (it has not been sent on from it).
    bool IsWaiting(const Car* car) const;
    /// The front-most car still waiting at the current stop: the one the next tap or hold sends.
    Car* FrontWaitingCar() const;
    /// Cars still waiting at the current stop.
    int WaitingCarCount() const;
    /// A car of the convoy has crashed (and was not put back by a second chance).
    bool AnyCarCrashed() const;
    /// The number of stops of the play path (0 before it is built).
    int StopCount() const;
    /// The piece whose stop has this number; none past the last stop.
    MapPiece* PieceAtStop(int stopIndex) const;

    void SetupLevel(int lvli, std::shared_ptr<Level> lvl);
    void PickRandomMapTheme();
    /// Dresses the level from the "ReskinResources" asset and the global configuration.
    void SetupReskin();
    /// The same from given resources, car colour mode and configured map theme; given the session's
    /// kept scenery picks, a level built again keeps its scenery.
    void SetupReskin(ReskinResources& resources, GlobalConfig::MyCarColorType mode, MapTheme configuredTheme,
                     ReskinResources::KeptCombos* keptScenery = nullptr);
    void SetupDynamics();
    void StartPlaying();
    void StopPlaying();
    void SwitchToStop(int stopIndex);
    void MoveCameraToStop(bool instant);
    void MoveCar(bool allowPreMove);
    void FollowCar(Car* car, std::function<void()> onComplete);
    engine::Routine DoFollowCar(engine::Ref<Car> car, std::function<void()> onComplete);
    void OnCarCrashEnemy(Car* car, EnemyVehicle* enemy);
    void OnCarPassStopEnd(Car* car);
    bool AreCarsConsecutive(const Car* carBehind, const Car* carAhead) const;
    /// The probe points along the way from `carBehind` to `carAhead`, when the two are close enough
    /// to chain at all (false otherwise: the chain is broken without looking).
    bool ChainWay(const Car* carBehind, const Car* carAhead, std::vector<engine::Vector3>& probes) const;
    /// How many cars directly ahead of `car` form one unbroken chain with it; the car that breaks
    /// the chain is marked disconnected.
    int CountConsecutiveAhead(const Car* car);
    void OnCarReachedEnd(Car* car);
    void OnSecondChanceReceived();
    float CalculateCurrentProgress() const;
    void OnBackdoorReskin();

    /// The theme a level index gets: always `City` below 10, then a pick seeded by the index.
    static MapTheme ThemeForLevel(int levelIndex);

private:
    void OnFollowComplete();
    std::vector<engine::Ref<Car>>::const_iterator FirstCrashedCar() const;
};
