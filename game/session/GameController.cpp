#include "game/session/GameController.h"

#include <algorithm>

#include "bridge/native/Vibrator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/reflect/Reflect.h"
#include "engine/resources/Instantiate.h"
#include "engine/resources/Resources.h"
#include "engine/time/Time.h"
#include "framework/persistence/Settings.h"
#include "game/camera/CameraController.h"
#include "game/session/GameBook.h"
#include "game/session/GamePrefs.h"
#include "game/session/Level.h"
#include "game/session/LevelLimits.h"
#include "game/ui/EnvironmentController.h"
#include "game/ui/GameLostUI.h"
#include "game/ui/GameSounds.h"
#include "game/ui/GameUI.h"
#include "game/ui/ScoreConfig.h"
#include "game/ui/ScoreVisual.h"
#include "game/ui/ScoreVisualOnUI.h"
#include "game/ui/UIController.h"
#include "game/vehicles/Car.h"
#include "game/vehicles/CarResources.h"
#include "game/vehicles/SpawnConfig.h"
#include "game/world/Coin.h"
#include "game/world/LevelRoot.h"
#include "game/world/MapResources.h"
#include "game/world/PrefabResources.h"
#include "game/world/ReskinResources.h"
#include "kit/base/GUIDAttribute.h"
#include "kit/base/SuperLog.h"
#include "services/ads/Mediation.h"
#include "services/analytics/Analytics.h"

REFLECT_ENUM(PlayType)
{
    type.Value("Latest", PlayType::Latest)
        .Value("Next", PlayType::Next)
        .Value("Restart", PlayType::Restart)
        .Value("RestartInPlace", PlayType::RestartInPlace);
}

REFLECT_ENUM(GameController::State)
{
    type.Value("None", GameController::State::None)
        .Value("Init", GameController::State::Init)
        .Value("Playing", GameController::State::Playing)
        .Value("Ended", GameController::State::Ended);
}

REFLECT_ENUM(GameController::EndGameResult)
{
    type.Value("Win", GameController::EndGameResult::Win)
        .Value("Lose", GameController::EndGameResult::Lose)
        .Value("Discard", GameController::EndGameResult::Discard);
}

REFLECT_ENUM(GameController::LoseType) { type.Value("CrashEnemy", GameController::LoseType::CrashEnemy); }

REFLECT_TYPE(GameController, engine::Component)
{
    // The cast below picks the PlayType overload of Play, since the bare name would be ambiguous.
    type.Field("powerupRequire", &GameController::powerupRequire)
        .Field("powerupDuration", &GameController::powerupDuration)
        .StaticField("SessionSeed", &GameController::SessionSeed)
        .Field("gameState", &GameController::gameState)
        .Field("activeRoot", &GameController::activeRoot)
        .Field("score", &GameController::score)
        .Field("powerupActive", &GameController::powerupActive)
        .Field("usedSecondChance", &GameController::usedSecondChance)
        .Field("cachedPowerupCount", &GameController::cachedPowerupCount)
        .Property("canActivatePowerup", &GameController::canActivatePowerup)
        .Method("Play", static_cast<void (GameController::*)(PlayType)>(&GameController::Play))
        .Method("PlayDebug", &GameController::PlayDebug)
        .Method("OnActivatePowerup", &GameController::OnActivatePowerup)
        .Method("OnSecondChanceAdsWatched", &GameController::OnSecondChanceAdsWatched)
        .Method("DiscardGame", &GameController::DiscardGame);
}

namespace {

void LogGame(const std::string& message, const engine::Object* context,
             engine::LogLevel output = engine::LogLevel::Info)
{
    Corvid::SuperLog::Log(message, context, "Game", engine::Color::Blue(), output);
}

// How a level shows in the log: its asset's name, or its guid for a level made in code.
std::string LevelName(const Level& level)
{
    std::string name = GameBook::AssetNameOf(&level);
    return name.empty() ? level.guid : name;
}

/// Seconds a rear car that has set off may stand still short of its crossing's end before the guided
/// run counts it as parked.
constexpr float GuidedRunParkedSeconds = 1.0f;

// The guided run ends once the rear car has crossed and come to rest; a car that is gone ends it too.
// So does a rear car that stopped short of the crossing's end (a queue ahead reaching back into it):
// it would never pass, and every tap would wait for ever.
// How far (in the HUD's reference units) a near miss's score stands to the right of its car.
const engine::Vector3 NearMissSideOffset(190.0f, -30.0f, 0.0f);

// The guided run ends once the rear car has crossed and come to rest; a car that is gone ends it too.
// So does a rear car that stopped short of the crossing's end (a queue ahead reaching back into it):
// it would never pass, and every tap would wait for ever.
engine::Routine EndGuidedRunWhenParked(GameController* controller, engine::Ref<Car> rearCar)
{
    // Until the rear car has moved once, standing still is just waiting its turn behind the others
    // and must not count as parked.
    bool setOff = false;
    float stillFor = 0.0f;
    for (;;) {
        Car* car = rearCar.Get();
        if (!car || (car->passedStopEnd && !car->moving)) break;
        if (car->moving) {
            setOff = true;
            // Any movement restarts the count, so short stops do not add up. With frames of 0.25
            // seconds, the fourth still frame in a row reaches 1.0 and ends the run.
            stillFor = 0.0f;
        } else if (setOff && (stillFor += engine::Time::DeltaTime()) >= GuidedRunParkedSeconds) {
            break;
        }
        co_await engine::NextFrame{};
    }
    // Input and meter gains open again here. The controller owns this routine, and StopAllRoutines
    // in Play or FinalizeGame can cancel it before this line is reached.
    controller->powerupActive = false;
}

/// Why `level` cannot be played, one line a problem naming its file and field; empty when it can.
std::vector<std::string> LevelProblems(const Level& level, const MapResources* catalogue)
{
    std::vector<std::string> lines;
    const std::string file = GameBook::AssetNameOf(&level) + ".json";
    if (!catalogue) return {"MapResources.json: none: no level can be built"};
    for (const LevelLimits::Problem& problem : LevelLimits::Check(level, *catalogue))
        lines.push_back(file + ": " + problem.field + ": " + problem.message);
    if (level.spawnConfig) {
        std::string spawnFile;
        for (const engine::AssetValue& loaded : engine::Resources::LoadedAssets(engine::TypeOf<SpawnConfig>()))
            if (loaded.asset.get() == level.spawnConfig.get()) spawnFile = loaded.name + ".json";
        for (const LevelLimits::Problem& problem : LevelLimits::CheckSpawn(*level.spawnConfig))
            lines.push_back(spawnFile + ": " + problem.field + ": " + problem.message + " (used by " + file + ")");
    }
    return lines;
}

} // namespace

std::shared_ptr<Level> GameController::PlayableLevel(const GameBook& book, int& levelIndex) const
{
    const std::shared_ptr<MapResources> catalogue = MapResources::Instance();
    // Every level of the book at most once: past its end the tail loops.
    for (std::size_t tried = 0; tried <= book.levels.size(); ++tried, ++levelIndex) {
        std::shared_ptr<Level> level = book.GetLevel(levelIndex);
        if (!level) return nullptr;
        const std::vector<std::string> problems = LevelProblems(*level, catalogue.get());
        if (problems.empty()) return level;
        for (const std::string& problem : problems)
            LogGame(problem + "; level " + std::to_string(levelIndex + 1) + " is skipped", this,
                    engine::LogLevel::Error);
        if (!catalogue || levelIndex >= GamePrefs::MaxLevelIndex) return nullptr;
    }
    return nullptr;
}

void GameController::Awake()
{
    // The seed is static, so a controller created later in the same process keeps the one already
    // made.
    if (SessionSeed.empty()) SessionSeed = GUIDAttribute::Generate();
}

void GameController::Start()
{
    if (startLevel) {
        int level = *startLevel;
        startLevel.reset(); // the command line chooses the first run only
        PlayDebug(level);
        return;
    }
    Play(GamePrefs::LastFinishedLevel() + 1);
}

// A car waits if its stop is the current one or an earlier one. A missing camera does not block
// the guided run, but one that is still refocusing does.
bool GameController::canActivatePowerup() const
{
    LevelRoot* root = activeRoot.Get();
    if (!root) return false;
    bool carWaits = std::any_of(root->cars.begin(), root->cars.end(), [root](const engine::Ref<Car>& car) {
        return car && car->stopIndex <= root->currentStopIndex;
    });
    if (!carWaits) return false;
    CameraController* camera = CameraController::Current();
    return !(camera && camera->refocusing());
}

// Indices are 0-based. Without an active root, Next falls back to the level after the last
// finished one and both restarts to the last finished one itself. With a root on index 4, Next
// gives 5 and a restart gives 4, whatever the saved progress says.
int GameController::LevelIndexFor(PlayType type) const
{
    int finished = GamePrefs::LastFinishedLevel();
    LevelRoot* root = activeRoot.Get();
    switch (type) {
    case PlayType::Latest: return finished + 1;
    case PlayType::Next: return root ? root->levelIndex + 1 : finished + 1;
    case PlayType::Restart:
    case PlayType::RestartInPlace: return root ? root->levelIndex : finished;
    }
    return 0;
}

void GameController::LoadPlayAssets()
{
    GameBook::Book();
    MapResources::Instance();
    PrefabResources::Instance();
    ReskinResources::Instance();
    CarResources::Instance();
    ScoreConfig::Instance();
}

void GameController::Play(PlayType type) { Play(LevelIndexFor(type)); }

void GameController::PlayDebug(int lvl) { Play(lvl); }

void GameController::Play(int levelIndex)
{
    gameState = State::Init;
    std::shared_ptr<GameBook> book = GameBook::Book();
    std::shared_ptr<Level> level = book ? PlayableLevel(*book, levelIndex) : nullptr;
    if (!level) {
        LogGame("LEVEL IS NULL. Skipping...", this, engine::LogLevel::Error);
        return;
    }
    std::shared_ptr<PrefabResources> prefabs = PrefabResources::Instance();
    if (!prefabs || !prefabs->levelRootPrefab) {
        // Checked before the old level goes, so a broken install keeps what is on screen.
        LogGame("No level root template; the level cannot be built", this, engine::LogLevel::Error);
        return;
    }
    if (LevelRoot* old = activeRoot.Get()) engine::Object::DestroyImmediate(old->GetGameObject());
    // A guided run of the level replaced must not end one of the new level.
    StopAllRoutines();
    activeRoot = engine::Instantiate(prefabs->levelRootPrefab);
    LevelRoot* root = activeRoot.Get();
    if (!root) return; // the engine has logged why the template failed
    root->SetupLevel(levelIndex, level);
    root->SetupDynamics();
    root->StartPlaying();

    score = 0;
    wonReward = LevelReward{};
    powerupActive = false;
    usedSecondChance = false;
    gameState = State::Playing;
    cachedPowerupCount = -1;

    if (auto* environment = EnvironmentController::Current()) environment->OnGameStart();
    if (auto* ui = UIController::Current()) ui->OnGameStart();
    if (auto* hud = GameUI::Current()) hud->OnGameStart();
    GamePrefs::SetLastPlayedLevel(levelIndex);
    LogGame("Play level " + std::to_string(levelIndex + 1) + " - " + LevelName(*level), this);
    Analytics::OnLevelStarted(levelIndex);
    // The second level hands out a full meter so the player meets the guided run there.
    if (levelIndex == 1) AddPowerup(powerupRequire);
}

bool GameController::TapCounts() const
{
    LevelRoot* root = activeRoot.Get();
    if (powerupActive || !root) return false;
    // Taps before the convoy has rolled up to the first stop do nothing.
    const Car* first = root->cars.empty() ? nullptr : root->cars.front().Get();
    return first && (first->stopIndex != 0 || first->isAtStop);
}

void GameController::OnTap(engine::Vector2)
{
    if (!TapCounts()) {
        // A tap while the convoy rolls in sends nothing, but the hint answers it.
        LevelRoot* root = activeRoot.Get();
        const bool rollingIn = !powerupActive && root && !root->cars.empty() && root->cars.front().Get();
        if (auto* hud = GameUI::Current(); hud && rollingIn) hud->OnTapTooEarly();
        return;
    }
    if (auto* hud = GameUI::Current()) hud->OnTap();
    activeRoot->MoveCar(true);
}

void GameController::OnHold(engine::Vector2)
{
    LevelRoot* root = activeRoot.Get();
    if (powerupActive || !root) return;
    if (auto* hud = GameUI::Current()) hud->OnTap();
    // Passes false where a tap and the guided run pass true. The first-stop check of OnTap is not
    // made here.
    root->MoveCar(false);
}

void GameController::OnCarCrashEnemy(Car* car, EnemyVehicle*)
{
    if (car) {
        LogGame("Crash: car " + std::to_string(car->carIndex + 1), this);
        car->SpawnEmoji(EmojiType::Crash);
    }
    if (auto* camera = CameraController::Current()) camera->Shake();
    if (Tandem::Settings::VibrateEnabled()) Vibrator::Crash();
    PossibleLoseGame(LoseType::CrashEnemy);
}

void GameController::OnCarPassStopEnd(Car* car, int consecutive)
{
    LevelRoot* root = activeRoot.Get();
    if (!car || !root || car->levelRoot.Get() != root) return;
    std::shared_ptr<ScoreConfig> scores = ScoreConfig::Instance();
    int value = scores ? scores->GetLaneScore(root->levelIndex, consecutive) : 0;
    AddScore(value);
    // One line per crossing, so a headless run's log tells how it went.
    LogGame("Pass: car " + std::to_string(car->carIndex + 1) + ", chain " + std::to_string(consecutive) + ", +" +
                std::to_string(value) + ", score " + std::to_string(score),
            this);

    // Popups that arrive while others still show fan out right, up, left, down.
    int shown = 0;
    if (GameUI* hud = GameUI::Current())
        shown = static_cast<int>(hud->GetGameObject()->GetComponentsInChildren<ScoreVisualOnUI>().size());
    engine::Vector3 offset = engine::Vector3::Zero();
    if (shown > 0)
        offset = engine::Quaternion::Euler(0.0f, 0.0f, shown * 90.0f - 90.0f) * engine::Vector3::Right() * 120.0f;
    std::optional<engine::Color> colour;
    if (consecutive > 0) colour = engine::Color::Yellow();
    SpawnScoreVisualOnUI(value, car->GetTransform()->Position() + engine::Vector3::Up() * 0.85f,
                         ScoreVisualOnUI::Type::Pass, offset, colour);
    GameSounds::PlayPass(consecutive);
    if (Tandem::Settings::VibrateEnabled()) Vibrator::Pass();

    if (powerupActive || gameState != State::Playing || root->AnyCarCrashed()) return;
    // Deliberately 2 points for a pair and 1 for any longer chain.
    if (consecutive >= 3)
        AddPowerup(1);
    else if (consecutive == 2)
        AddPowerup(2);
    if (consecutive >= 1) car->SpawnEmoji(EmojiType::Consecutive);
    if (static_cast<int>(root->cars.size()) == consecutive + 1)
        if (auto* hud = GameUI::Current()) hud->ShowExpression();
}

void GameController::OnCarsCleared(LevelRoot* root)
{
    // Only the current root can win; a late call from a replaced one is ignored.
    if (root && root == activeRoot.Get()) WinGame();
}

void GameController::OnCarNearMissAcquired(Car* car)
{
    LevelRoot* root = activeRoot.Get();
    if (!car || !root || car->levelRoot.Get() != root) return;
    std::shared_ptr<ScoreConfig> scores = ScoreConfig::Instance();
    int value = scores ? scores->GetNearMissScore(root->levelIndex) : 0;
    AddScore(value);
    LogGame("Near miss: car " + std::to_string(car->carIndex + 1) + ", +" + std::to_string(value) + ", score " +
                std::to_string(score),
            this);
    // Beside the car, not above it: the emoji bubble takes the place over the roof.
    SpawnScoreVisualOnUI(value, car->GetTransform()->Position() + engine::Vector3::Up() * 1.6f,
                         ScoreVisualOnUI::Type::NearMiss, NearMissSideOffset);
    GameSounds::Play("nearmiss");
    car->SpawnEmoji(EmojiType::NearMiss);
    if (!powerupActive && gameState == State::Playing && !root->AnyCarCrashed()) AddPowerup(1);
}

void GameController::OnCoinEaten(Coin* coin)
{
    GamePrefs::AddCoin(1);
    if (GameUI* hud = GameUI::Current())
        if (hud->coinCorner) {
            hud->coinCorner->UpdateTargetCoin();
            CameraController* camera = CameraController::Current();
            if (coin && camera)
                hud->coinCorner->FlyCoinFrom(camera->ConvertPositionToUI(coin->GetTransform()->Position()),
                                             hud->GetTransform());
        }
    std::shared_ptr<PrefabResources> prefabs = PrefabResources::Instance();
    if (coin && prefabs && prefabs->coinFXPrefab) {
        engine::Transform* at = coin->GetTransform();
        engine::Instantiate(prefabs->coinFXPrefab.Get(), at->Position(), engine::Quaternion::Identity(), at->Parent());
    }
}

void GameController::AddScore(int i)
{
    score += i;
    if (GameUI* hud = GameUI::Current())
        if (hud->scoreDisplay) hud->scoreDisplay->UpdateScore(score, true);
}

void GameController::AddPowerup(int i)
{
    LevelRoot* root = activeRoot.Get();
    if (!root || root->levelIndex <= 0) return; // the first level never fills the meter
    // The meter is capped: with a requirement of 10 and 9 counted, a gain of 2 stores 10.
    GamePrefs::SetPowerupCounted(std::min(powerupRequire, GamePrefs::PowerupCounted() + i));
    if (GameUI* hud = GameUI::Current())
        if (hud->powerupBar) {
            hud->powerupBar->RefreshBar(std::nullopt);
            hud->powerupBar->PunchBar();
        }
}

bool GameController::OnActivatePowerup()
{
    LevelRoot* root = activeRoot.Get();
    if (!root || powerupActive) return false;
    if (GamePrefs::PowerupCounted() < powerupRequire || !canActivatePowerup()) return false;
    powerupActive = true;
    GamePrefs::SetPowerupCounted(0);
    if (GameUI* hud = GameUI::Current()) {
        // Buying the run is a command like a tap: the pre-play hint and title make way for play.
        hud->OnTap();
        if (hud->powerupBar) hud->powerupBar->RefreshBar(std::nullopt);
    }
    // Walked over a copy, as the convoy stood when the run was bought.
    std::vector<engine::Ref<Car>> cars = root->cars;
    int count = static_cast<int>(cars.size());
    bool endAwaited = false;
    for (const engine::Ref<Car>& car : cars) {
        if (!car) continue;
        if (root->IsWaiting(car.Get())) root->MoveCar(true);
        if (car->carIndex == count - 1) {
            StartRoutine(EndGuidedRunWhenParked(this, car));
            endAwaited = true;
        }
    }
    // Without a rear car to wait for, nothing would ever end the run.
    if (!endAwaited) powerupActive = false;
    return true;
}

void GameController::SpawnScoreVisualOnUI(int value, engine::Vector3 worldPosition, ScoreVisualOnUI::Type type,
                                          std::optional<engine::Vector3> localOffset,
                                          std::optional<engine::Color> overrideColor)
{
    GameUI* hud = GameUI::Current();
    CameraController* camera = CameraController::Current();
    std::shared_ptr<PrefabResources> prefabs = PrefabResources::Instance();
    // With any of these missing there is no popup; the score itself has already been added by the
    // caller.
    if (!hud || !camera || !prefabs || !prefabs->scoreVisualOnUIPrefab) return;
    engine::Vector3 uiPosition = camera->ConvertPositionToUI(worldPosition);
    // Made under the HUD, which is where OnCarPassStopEnd counts the popups still showing.
    if (ScoreVisualOnUI* popup = engine::Instantiate(prefabs->scoreVisualOnUIPrefab, hud->GetTransform()))
        popup->Spawn(value, uiPosition, type, localOffset, overrideColor);
}

void GameController::SpawnScoreVisual(int value, engine::Vector3 worldPosition, ScoreVisual::Type type)
{
    LevelRoot* root = activeRoot.Get();
    std::shared_ptr<PrefabResources> prefabs = PrefabResources::Instance();
    if (!root || !prefabs || !prefabs->scoreVisualPrefab) return;
    // Made under the level root, so the popup goes when the level is destroyed.
    if (ScoreVisual* popup = engine::Instantiate(prefabs->scoreVisualPrefab, root->GetTransform()))
        popup->Spawn(value, worldPosition, type);
}

// gameState stays Playing while the offer shows, because both answers, LoseGame and
// OnSecondChanceAdsWatched, require it. With 7 on the meter, the first crash saves 7 and stores 0,
// a second crash keeps the saved 7, and a watched ad puts 7 back.
void GameController::PossibleLoseGame(LoseType type)
{
    // A second crash while the offer shows must not save the emptied meter over the real one.
    if (cachedPowerupCount < 0) cachedPowerupCount = GamePrefs::PowerupCounted();
    GamePrefs::SetPowerupCounted(0);
    if (usedSecondChance) {
        LoseGame(type);
        return;
    }
    GameLostUI* lost = GameLostUI::Current();
    UIController* ui = UIController::Current();
    if (!lost || !ui) {
        // Nobody can offer the second chance: the run is lost at once.
        LoseGame(type);
        return;
    }
    // Set before the offer is shown, so skipping has something to call. The callback holds a
    // checked reference, since the UI may outlive this controller.
    lost->onSkipAds = [self = engine::Ref<GameController>(this), type] {
        if (self) self->LoseGame(type);
    };
    ui->OnShowSecondChance();
}

void GameController::OnSecondChanceAdsWatched()
{
    // A reward that lands after the run was lost (or left) brings nothing back.
    if (gameState != State::Playing) return;
    if (cachedPowerupCount >= 0) GamePrefs::SetPowerupCounted(cachedPowerupCount);
    // Cleared so that the next crash saves the meter as it stands then, not this old value.
    cachedPowerupCount = -1;
    // The next crash in this run goes straight to LoseGame.
    usedSecondChance = true;
    gameState = State::Playing;
    if (auto* ui = UIController::Current()) ui->OnGameSecondChance();
    if (LevelRoot* root = activeRoot.Get()) root->OnSecondChanceReceived();
}

void GameController::LoseGame(LoseType)
{
    if (gameState != State::Playing) return;
    LogGame("LOST", this);
    GamePrefs::SetPowerupCounted(0);
    gameState = State::Ended;
    int levelIndex = activeRoot ? activeRoot->levelIndex : 0;
    LevelReward::RecordScore(levelIndex, score);
    FinalizeGame(EndGameResult::Lose);
    Analytics::OnLevelFailed(levelIndex);
}

void GameController::WinGame()
{
    if (gameState != State::Playing) return;
    LogGame("WON", this);
    gameState = State::Ended;
    int levelIndex = activeRoot ? activeRoot->levelIndex : 0;
    const int lastFinished = GamePrefs::LastFinishedLevel();
    wonReward = LevelReward::ForWin(levelIndex, score, lastFinished);
    GamePrefs::SetLastFinishedLevel(std::max(levelIndex, lastFinished));
    FinalizeGame(EndGameResult::Win);
    Analytics::OnLevelPassed(levelIndex);
    Mediation::InterstitialLevelWonCount += 1;
}

void GameController::DiscardGame()
{
    // The level goes even when no run is on; only a run in progress is also finalized. The root is
    // already gone by then, so FinalizeGame skips StopPlaying.
    if (LevelRoot* root = activeRoot.Get()) engine::Object::DestroyImmediate(root->GetGameObject());
    activeRoot.Reset();
    if (gameState != State::Playing) return;
    gameState = State::Ended;
    FinalizeGame(EndGameResult::Discard);
    // The handlers see Ended during FinalizeGame; None afterwards says that no level is loaded.
    gameState = State::None;
}

// Callers set gameState first. The level stops before anyone is told, and the UI comes last with
// the result.
void GameController::FinalizeGame(EndGameResult result)
{
    if (LevelRoot* root = activeRoot.Get()) root->StopPlaying();
    // Cancels a pending end of the guided run: powerupActive keeps its value until the next Play.
    StopAllRoutines();
    if (auto* environment = EnvironmentController::Current()) environment->OnGameEnd();
    if (auto* hud = GameUI::Current()) hud->OnGameEnd();
    if (auto* ui = UIController::Current()) ui->OnGameEnd(result);
}
