#pragma once
#include <cstddef>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/Object.h"
#include "engine/math/Color.h"
#include "engine/math/Vector.h"
#include "game/session/LevelReward.h"
#include "game/session/PlayType.h"
#include "game/ui/ScoreVisual.h"
#include "game/ui/ScoreVisualOnUI.h"
#include "kit/base/SingletonMono.h"

class Car;
class Coin;
class EnemyVehicle;
class GameBook;
class Level;
class LevelRoot;

/// The spine of play: builds the level, sends cars on the player's taps, keeps the run's score
/// and the stored power-up meter, runs the guided run and decides how the run ends.
class GameController : public Corvid::SingletonMono<GameController> {
public:
    enum class State { None = 0, Init = 1, Playing = 2, Ended = 3 };
    enum class EndGameResult { Win = 0, Lose = 1, Discard = 2 };
    enum class LoseType { CrashEnemy = 0 };

    const char* TypeName() const override { return "GameController"; }
    void Awake() override;
    void Start() override;

    /// Meter points a guided run costs.
    int powerupRequire = 4;
    /// Kept with the scene's values; the guided run has no time limit.
    float powerupDuration = 5.0f;
    /// One random GUID per process, made by the first controller; puts a launch's stamp on colour picks.
    static inline std::string SessionSeed;
    /// The level the first controller of the process plays instead of the next one (`--level`).
    static inline std::optional<int> startLevel;
    State gameState = State::None;
    engine::Ref<LevelRoot> activeRoot;
    int score = 0;
    bool powerupActive = false;
    bool usedSecondChance = false;
    /// The stored meter saved when a crash offers a second chance; −1 when nothing is saved.
    int cachedPowerupCount = -1;
    /// The scenery each level was given this session (see ReskinResources::SceneryCombo), so a
    /// level played again keeps its look.
    std::map<int, std::size_t> keptScenery;
    /// What the last won run earned; the won screen pays and shows it.
    LevelReward wonReward;

    /// A car still waits at or before the current stop and the camera is not refocusing.
    bool canActivatePowerup() const;

    /// The 0-based level index a run of this kind plays.
    int LevelIndexFor(PlayType type) const;
    void Play(PlayType type);
    /// Builds and starts the level at `levelIndex`; one that cannot be played (LevelLimits) is
    /// skipped with an error naming its file and field, and the next one is played instead.
    void Play(int levelIndex);
    void PlayDebug(int lvl);
    /// Loads the shared assets every Play reads (the book, the map pieces, the scenery, the cars),
    /// so that a first Play only builds: a windowed start calls it while the services start.
    static void LoadPlayAssets();

    /// Whether a tap now sends a car: not during the guided run, and only once the convoy has rolled
    /// up to the first stop; from then on it also sends a car still rolling up to its line.
    bool TapCounts() const;
    void OnTap(engine::Vector2 screenPosition);
    void OnHold(engine::Vector2 screenPosition);
    void OnCarCrashEnemy(Car* car, EnemyVehicle* enemy);
    void OnCarPassStopEnd(Car* car, int consecutive);
    void OnCarsCleared(LevelRoot* root);
    void OnCarNearMissAcquired(Car* car);
    void OnCoinEaten(Coin* coin);
    bool OnActivatePowerup();
    void OnSecondChanceAdsWatched();
    void DiscardGame();

    void AddScore(int i);
    void AddPowerup(int i);
    /// A score popup on the HUD over a world position.
    void SpawnScoreVisualOnUI(int value, engine::Vector3 worldPosition, ScoreVisualOnUI::Type type,
                              std::optional<engine::Vector3> localOffset = std::nullopt,
                              std::optional<engine::Color> overrideColor = std::nullopt);
    /// A score popup in the world, under the level.
    void SpawnScoreVisual(int value, engine::Vector3 worldPosition, ScoreVisual::Type type);

    void WinGame();
    void LoseGame(LoseType type);
    void PossibleLoseGame(LoseType type);
    void FinalizeGame(EndGameResult result);

private:
    /// The level at `levelIndex`, or the first playable one after it (the index follows).
    std::shared_ptr<Level> PlayableLevel(const GameBook& book, int& levelIndex) const;
};
