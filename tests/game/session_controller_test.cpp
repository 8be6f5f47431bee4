/*
 * Checks the rules of a run through GameController: which level to play, how the powerup meter
 * fills, when taps count, and how a run is lost, won or discarded. ControllerTest puts an empty
 * book in place, lets the controller start, and then has MakeRoot hand it a convoy whose flags the
 * tests set directly. Derived fixtures add a HUD and cameras, a pending second-chance offer, or a
 * full meter for a guided run. PlayTest instead uses the game's own book, so levels are really
 * built. The book, stored prefs and session seed are shared state, so setup must put them in place
 * before the call under test.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/resources/Instantiate.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/camera/CameraController.h"
#include "game/session/GameBook.h"
#include "game/session/GameController.h"
#include "game/session/GamePrefs.h"
#include "game/session/Level.h"
#include "game/ui/EmojiBubble.h"
#include "game/ui/GameLostUI.h"
#include "game/ui/GameUI.h"
#include "game/ui/ScoreVisualOnUI.h"
#include "game/ui/UIController.h"
#include "game/vehicles/Car.h"
#include "game/world/LevelRoot.h"
#include "services/ads/Mediation.h"
#include "tests/support/TestSupport.h"

namespace {

using engine::Vector3;

// A controller over a hand-built level root: a convoy of bare cars, no pieces and no path, so each
// test sets the convoy's state the controller reads.
class ControllerTest : public testsupport::EngineTest {
protected:
    // The empty book has to be set before Frames(1) runs the controller's start. With the game's
    // own book that start builds a root and begins playing, as PlayTest shows.
    ControllerTest()
    {
        GameBook::SetBook(std::make_shared<GameBook>()); // the first start finds nothing to build
        controller = engine::GameObject::Create("GameController")->AddComponent<GameController>();
        Frames(1); // its first start, over before the test sets the run up
    }
    // The book is static and outlives the fixture. Setting null drops the empty one, and the next
    // controller to start then gets the game's own book.
    ~ControllerTest() override { GameBook::SetBook(nullptr); }

    // Builds a root with carCount cars, where index 0 is the front of the convoy, and makes it the
    // active root of a run in the Playing state. A second call swaps the active root but does not
    // destroy the earlier one, which stays usable as a stale root. A count of 0 gives a root with
    // an empty convoy.
    LevelRoot* MakeRoot(int levelIndex, int carCount)
    {
        LevelRoot* root = engine::GameObject::Create("LevelRoot")->AddComponent<LevelRoot>();
        root->levelIndex = levelIndex;
        for (int i = 0; i < carCount; ++i) {
            engine::GameObject* object = engine::GameObject::Create("Car" + std::to_string(i));
            object->GetTransform()->SetParent(root->GetTransform());
            Car* car = object->AddComponent<Car>();
            // The link is made in both directions by hand, and the car's index matches its
            // position in the root's cars, so tests can pass cars[n] as the n-th car.
            car->levelRoot = root;
            car->SetCarIndex(i);
            root->cars.emplace_back(car);
        }
        controller->activeRoot = root;
        // Only the controller's state is set here. The root has its own playing flag, which tests
        // that send cars turn on themselves.
        controller->gameState = GameController::State::Playing;
        return root;
    }

    GameController* controller = nullptr;
};

} // namespace

// Latest is the last finished level plus one. Next and Restart count from the active root and fall
// back to the last finished level without one: with 4 finished and a root at 2, Next gives 3, but
// with no root it gives 5. An unknown type gives 0.
TEST_F(ControllerTest, PlayTypeResolvesToALevelIndex)
{
    struct Case {
        int finished;
        int rootLevel; // −2: no root
        PlayType type;
        int expected;
    };
    const Case cases[] = {
        {-1, -2, PlayType::Latest, 0},       {-1, -2, PlayType::Next, 0},
        {-1, -2, PlayType::Restart, -1},     {-1, -2, PlayType::RestartInPlace, -1},
        {4, -2, PlayType::Next, 5},          {4, -2, PlayType::Restart, 4},
        {4, 2, PlayType::Latest, 5},         {4, 2, PlayType::Next, 3},
        {4, 2, PlayType::Restart, 2},        {4, 2, PlayType::RestartInPlace, 2},
        {4, 2, static_cast<PlayType>(9), 0},
    };
    for (const Case& c : cases) {
        GamePrefs::SetLastFinishedLevel(c.finished);
        // The marker for "no root" is -2 because -1 is an index a root can really carry, as a
        // restart without a root shows.
        if (c.rootLevel == -2)
            controller->activeRoot.Reset();
        else
            MakeRoot(c.rootLevel, 0);
        EXPECT_EQ(controller->LevelIndexFor(c.type), c.expected)
            << "finished " << c.finished << ", root " << c.rootLevel << ", type " << static_cast<int>(c.type);
    }
}

// The book is empty, so index 7 yields no level. The state goes from Playing to Init, while the
// active root is neither replaced nor destroyed.
TEST_F(ControllerTest, AMissingLevelLeavesTheRunAsItWas)
{
    LevelRoot* root = MakeRoot(3, 1);
    controller->Play(7);
    EXPECT_EQ(controller->gameState, GameController::State::Init);
    EXPECT_EQ(controller->activeRoot.Get(), root);
    EXPECT_TRUE(LogSink().Contains("LEVEL IS NULL. Skipping..."));
}

// On level 0 the stored count is left alone, even when it is not zero: 2 plus 1 stays 2. On later
// levels the sum is capped: 3 plus 2 gives 4, not 5.
TEST_F(ControllerTest, TheFirstLevelNeverFillsTheMeterAndOthersFillItUpToTheCost)
{
    struct Case {
        int level;
        int stored;
        int added;
        int expected;
    };
    const Case cases[] = {{0, 0, 4, 0}, {0, 2, 1, 2}, {1, 0, 4, 4}, {1, 3, 2, 4}, {5, 1, 2, 3}};
    for (const Case& c : cases) {
        MakeRoot(c.level, 1);
        GamePrefs::SetPowerupCounted(c.stored);
        controller->AddPowerup(c.added);
        EXPECT_EQ(GamePrefs::PowerupCounted(), c.expected) << "level " << c.level << ", +" << c.added;
    }
}

// A chain of 2 earns 2 and each longer link earns 1, so passes 0 to 4 in a row add 0 + 0 + 2 + 1 +
// 1 = 4.
TEST_F(ControllerTest, ChainsFillTheMeterAPairMost)
{
    struct Case {
        int consecutive;
        int gained;
    };
    for (Case c : {Case{0, 0}, Case{1, 0}, Case{2, 2}, Case{3, 1}, Case{4, 1}}) {
        // Level 2 is used because level 0 takes no meter, and five cars make cars[4] a valid index
        // for the longest chain.
        LevelRoot* root = MakeRoot(2, 5);
        GamePrefs::SetPowerupCounted(0);
        controller->OnCarPassStopEnd(root->cars[c.consecutive].Get(), c.consecutive);
        EXPECT_EQ(GamePrefs::PowerupCounted(), c.gained) << "consecutive " << c.consecutive;
    }
}

// Situation 0 is a guided run, 1 a crash and 2 an ended run. MakeRoot resets the root and the
// Playing state each time round, so one situation does not carry into the next.
TEST_F(ControllerTest, PassesAndNearMissesGiveNoMeterDuringAGuidedRunOrAfterACrash)
{
    for (int situation = 0; situation < 3; ++situation) {
        LevelRoot* root = MakeRoot(2, 4);
        GamePrefs::SetPowerupCounted(0);
        controller->powerupActive = situation == 0;
        // The crashed car is neither of the two that report events below, so a crash elsewhere in
        // the convoy is enough to stop the meter.
        root->cars[1]->isCrashed = situation == 1;
        if (situation == 2) controller->gameState = GameController::State::Ended;
        controller->OnCarPassStopEnd(root->cars[3].Get(), 3);
        controller->OnCarNearMissAcquired(root->cars[0].Get());
        EXPECT_EQ(GamePrefs::PowerupCounted(), 0) << "situation " << situation;
    }
    controller->powerupActive = false;
    // The counter-check: on the same kind of root with none of the three situations, a near miss
    // does add 1, so the zeros above come from the situations.
    LevelRoot* root = MakeRoot(2, 4);
    controller->OnCarNearMissAcquired(root->cars[0].Get());
    EXPECT_EQ(GamePrefs::PowerupCounted(), 1);
}

// The old root still exists but is no longer active. On the active root this chain would add 2,
// the near miss 1, and the cleared convoy would win the run, so an unchanged meter and state show
// all three were dropped.
TEST_F(ControllerTest, EventsOfAnotherRootAreIgnored)
{
    LevelRoot* old = MakeRoot(2, 3);
    MakeRoot(2, 3);
    GamePrefs::SetPowerupCounted(0);
    controller->OnCarPassStopEnd(old->cars[2].Get(), 2);
    controller->OnCarNearMissAcquired(old->cars[0].Get());
    controller->OnCarsCleared(old);
    EXPECT_EQ(GamePrefs::PowerupCounted(), 0);
    EXPECT_EQ(controller->gameState, GameController::State::Playing);
}

TEST_F(ControllerTest, ATapWaitsForTheConvoyToReachTheFirstStopWhileAHoldGoesToTheRoot)
{
    LevelRoot* root = MakeRoot(0, 2);
    root->playing = true;
    // A bare HUD is enough here: only prePlayGroup is filled in, because the tap hint is all this
    // test looks at.
    auto* hud = engine::GameObject::Create("HUD")->AddComponent<GameUI>();
    hud->prePlayGroup = engine::GameObject::Create("PrePlay");
    Car* front = root->cars[0].Get();
    front->moving = true; // still rolling up to the first stop
    // The front car has stopIndex 0 and is moving, so the convoy has not reached its first stop
    // and the tap must not send anything.
    EXPECT_FALSE(controller->TapCounts());
    controller->OnTap({});
    EXPECT_EQ(front->stopIndex, 0);
    EXPECT_TRUE(engine::Tweens::IsTweening(hud->prePlayGroup->GetTransform())) << "the tap hint pulses: felt, not yet";
    EXPECT_TRUE(hud->prePlayGroup->ActiveSelf()) << "and the run has not begun";
    controller->OnHold({}); // passed on, but the root sends only a car standing at the line
    EXPECT_EQ(front->stopIndex, 0);

    front->moving = false;
    front->isAtStop = true;
    // The car now stands at the line, so the guided run is the one thing left that blocks the tap
    // and the hold. Clearing the flag below lets the same tap through.
    controller->powerupActive = true;
    EXPECT_FALSE(controller->TapCounts());
    controller->OnTap({});
    controller->OnHold({});
    EXPECT_EQ(front->stopIndex, 0);
    controller->powerupActive = false;
    EXPECT_TRUE(controller->TapCounts());
    controller->OnTap({});
    // Being sent shows as stopIndex going from 0 to 1, and this also counts as the convoy having
    // left the start.
    EXPECT_EQ(front->stopIndex, 1);
    // Once the convoy has left the start, a tap also sends a car still rolling up to its line.
    root->cars[1]->moving = true;
    EXPECT_TRUE(controller->TapCounts());
    controller->OnTap({});
    EXPECT_EQ(root->cars[1]->stopIndex, 1);
}

// No GameLostUI is created, so there is nothing to show an offer on. The run goes straight to
// Ended and the stored 3 is wiped.
TEST_F(ControllerTest, WithoutALostScreenACrashLosesAtOnce)
{
    MakeRoot(3, 2);
    GamePrefs::SetPowerupCounted(3);
    controller->PossibleLoseGame(GameController::LoseType::CrashEnemy);
    EXPECT_EQ(controller->gameState, GameController::State::Ended);
    EXPECT_EQ(GamePrefs::PowerupCounted(), 0);
    EXPECT_TRUE(LogSink().Contains("LOST"));
}

/// The controller with the HUD under a canvas and the camera controller, so its feedback shows.
class FeedbackTest : public ControllerTest {
protected:
    // ControllerTest's constructor has already run, so the controller started without a HUD. The
    // cameras are assigned before Frames(1) so that CameraController has them when that frame
    // runs.
    FeedbackTest()
    {
        auto* canvas = engine::RectTransform::Create("UI");
        canvas->GetGameObject()->AddComponent<engine::Canvas>();
        hud = engine::Instantiate("Templates/UI/HUD", canvas->GetTransform())->GetComponent<GameUI>();
        auto* main = engine::GameObject::Create("Main Camera")->AddComponent<engine::Camera>();
        auto* ui = engine::GameObject::Create("UI Camera")->AddComponent<engine::Camera>();
        auto* cameras = main->GetGameObject()->AddComponent<CameraController>();
        cameras->cam = main;
        cameras->uiCam = ui;
        Frames(1);
        // Hidden after the start-up frame, so finding the picture active later means that a pass
        // turned it on.
        hud->expressionImg->GetGameObject()->SetActive(false);
    }

    // The tests rely on the order of this list: the first pop-up made is at the front and the
    // newest at the back.
    std::vector<ScoreVisualOnUI*> Popups() const
    {
        return hud->GetGameObject()->GetComponentsInChildren<ScoreVisualOnUI>();
    }

    GameUI* hud = nullptr;
};

// Cars clearing a crossing one after another, each a link longer in the chain than the one before:
// their pop-ups fan out right, up, left, down from the first, a chain's are yellow and its car
// cheers; the cheering picture comes only when the whole convoy crossed as one chain.
TEST_F(FeedbackTest, PassesFanOutAChainIsYellowAndTheWholeConvoyCheers)
{
    // Five cars make chain 4 the whole convoy, which is why the picture is expected only at i ==
    // 4. No frame runs inside the loop, so earlier pop-ups are still present to be counted and
    // measured against.
    LevelRoot* root = MakeRoot(2, 5);
    const Vector3 offsets[] = {{0, 0, 0}, {120, 0, 0}, {0, 120, 0}, {-120, 0, 0}, {0, -120, 0}};
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(testing::Message() << "chain " << i);
        controller->OnCarPassStopEnd(root->cars[static_cast<std::size_t>(i)].Get(), i);
        const std::vector<ScoreVisualOnUI*> popups = Popups();
        ASSERT_EQ(popups.size(), static_cast<std::size_t>(i + 1));
        // Positions are compared with the first pop-up instead of with fixed coordinates, so the
        // check does not depend on where the cars appear on screen. At i == 0 the pop-up is
        // compared with itself and the gap is zero.
        const Vector3 gap =
            popups.back()->GetTransform()->LocalPosition() - popups.front()->GetTransform()->LocalPosition();
        EXPECT_NEAR(gap.x, offsets[i].x, 1e-3f);
        EXPECT_NEAR(gap.y, offsets[i].y, 1e-3f);
        const bool yellow = popups.back()->text->text()->GetColor() == engine::Color::Yellow();
        EXPECT_EQ(yellow, i > 0);
        EXPECT_EQ(static_cast<bool>(root->cars[static_cast<std::size_t>(i)]->currentEmoji), i > 0) << "emoji";
        EXPECT_EQ(hud->expressionImg->GetGameObject()->ActiveSelf(), i == 4) << "cheering picture";
    }

    // The same chain during a guided run scores and shows its pop-up, but no emoji and no cheering.
    hud->expressionImg->GetGameObject()->SetActive(false);
    // With two cars, chain 1 again covers the whole convoy, so it is the guided run that holds
    // back the emoji and the picture. The pop-up count goes from 5 to 6.
    root = MakeRoot(2, 2);
    controller->powerupActive = true;
    controller->OnCarPassStopEnd(root->cars[1].Get(), 1);
    EXPECT_EQ(Popups().size(), 6u);
    EXPECT_FALSE(root->cars[1]->currentEmoji);
    EXPECT_FALSE(hud->expressionImg->GetGameObject()->ActiveSelf());
}

// A crash emoji takes the place of a showing bubble; any other waits until the bubble has gone.
TEST_F(FeedbackTest, OnlyACrashEmojiReplacesAShowingBubble)
{
    Car* car = MakeRoot(2, 1)->cars[0].Get();
    car->SpawnEmoji(EmojiType::NearMiss);
    // A Ref turns false once its object is destroyed, which lets the test ask whether this very
    // bubble is gone after currentEmoji has moved on to another.
    engine::Ref<EmojiBubble> first = car->currentEmoji;
    ASSERT_TRUE(first);
    car->SpawnEmoji(EmojiType::Consecutive);
    EXPECT_EQ(car->currentEmoji.Get(), first.Get()) << "dropped while one shows";
    car->SpawnEmoji(EmojiType::Crash);
    EXPECT_FALSE(first) << "replaced by the crash";
    engine::Ref<EmojiBubble> crash = car->currentEmoji;
    ASSERT_TRUE(crash);
    car->SpawnEmoji(EmojiType::Crash);
    EXPECT_FALSE(crash) << "a crash replaces a crash too";
    ASSERT_TRUE(car->currentEmoji);

    // The wait is built from the bubble's own duration, so it follows a change to that value. The
    // duration is read before time advances, while the bubble still exists.
    Seconds(0.25 + car->currentEmoji->duration + 0.25 + 0.1);
    EXPECT_FALSE(car->currentEmoji) << "the bubble went when its animation ended";
    car->SpawnEmoji(EmojiType::NearMiss);
    EXPECT_TRUE(car->currentEmoji) << "the next one shows";
}

// Leaves each test with an open offer: one car has crashed, the run is still Playing, and the
// meter of 3 has moved into cachedPowerupCount. A test then accepts through
// OnSecondChanceAdsWatched or declines through lost->onSkipAds.
class SecondChanceTest : public ControllerTest {
protected:
    SecondChanceTest()
    {
        // The UI controller wakes before the lost screen exists, so the offer stays up untouched.
        engine::GameObject::Create("UI")->AddComponent<UIController>();
        lost = engine::GameObject::Create("Lost")->AddComponent<GameLostUI>();
        root = MakeRoot(3, 3);
        GamePrefs::SetPowerupCounted(3);
        root->cars[1]->isCrashed = true;
        controller->PossibleLoseGame(GameController::LoseType::CrashEnemy);
    }
    GameLostUI* lost = nullptr;
    LevelRoot* root = nullptr;
};

TEST_F(SecondChanceTest, TheOfferEmptiesTheMeterAndTheVideoRestoresIt)
{
    EXPECT_EQ(controller->gameState, GameController::State::Playing);
    EXPECT_EQ(GamePrefs::PowerupCounted(), 0);
    EXPECT_EQ(controller->cachedPowerupCount, 3);
    // The controller hands the lost screen this callback when it makes the offer, so a filled
    // onSkipAds is how the tests recognise one.
    ASSERT_TRUE(lost->onSkipAds);

    controller->OnSecondChanceAdsWatched();
    EXPECT_EQ(GamePrefs::PowerupCounted(), 3);
    EXPECT_TRUE(controller->usedSecondChance);
    EXPECT_EQ(controller->gameState, GameController::State::Playing);

    // The chance is spent: the next crash ends the run with no offer.
    lost->onSkipAds = nullptr;
    controller->PossibleLoseGame(GameController::LoseType::CrashEnemy);
    // The callback was emptied just before the crash, so finding it still empty shows that no
    // second offer was made.
    EXPECT_FALSE(lost->onSkipAds);
    EXPECT_EQ(controller->gameState, GameController::State::Ended);
    EXPECT_EQ(GamePrefs::PowerupCounted(), 0);
}

// The meter already reads 0 while the offer is open. If the second crash saved it again, the
// cached 3 would be overwritten with 0 and the reward would restore nothing.
TEST_F(SecondChanceTest, ASecondCrashDuringTheOfferKeepsTheSavedMeter)
{
    root->cars[2]->isCrashed = true;
    controller->PossibleLoseGame(GameController::LoseType::CrashEnemy);
    EXPECT_EQ(controller->gameState, GameController::State::Playing);
    controller->OnSecondChanceAdsWatched();
    EXPECT_EQ(GamePrefs::PowerupCounted(), 3);
}

// Order matters: the skip ends the run first, and only then does the reward arrive. It must not
// reopen the run, mark the chance as used or bring back the meter.
TEST_F(SecondChanceTest, ARewardAfterTheOfferLapsedChangesNothing)
{
    lost->onSkipAds();
    controller->OnSecondChanceAdsWatched();
    EXPECT_EQ(controller->gameState, GameController::State::Ended);
    EXPECT_FALSE(controller->usedSecondChance);
    EXPECT_EQ(GamePrefs::PowerupCounted(), 0);
}

TEST_F(SecondChanceTest, DecliningLosesTheRunAndTheMeter)
{
    lost->onSkipAds();
    EXPECT_EQ(controller->gameState, GameController::State::Ended);
    EXPECT_EQ(GamePrefs::PowerupCounted(), 0);
    // Declining does not mark the chance as used; only the watched video does.
    EXPECT_FALSE(controller->usedSecondChance);
    EXPECT_TRUE(LogSink().Contains("LOST"));
}

class GuidedRunTest : public ControllerTest {
protected:
    // Every car stands at its line and the meter is full, so OnActivatePowerup can succeed at
    // once. The amount is read from powerupRequire, so the fixture follows a change to the cost.
    GuidedRunTest()
    {
        root = MakeRoot(6, 3);
        root->playing = true;
        for (const auto& car : root->cars) car->isAtStop = true;
        GamePrefs::SetPowerupCounted(controller->powerupRequire);
    }
    // The rear car has crossed and stands at the next stop.
    void ParkRearCar()
    {
        Car* rear = root->cars.back().Get();
        rear->passedStopEnd = true;
        rear->moving = false;
        // The controller notices a parked rear car while frames run, not when the flags are set,
        // so time has to advance before powerupActive can change.
        Frames(2);
    }
    LevelRoot* root = nullptr;
};

TEST_F(GuidedRunTest, SendsEveryWaitingCarAndEndsWhenTheRearCarIsParked)
{
    // One point short of the cost is refused. Activation then spends the whole meter, which leaves
    // 0.
    GamePrefs::SetPowerupCounted(controller->powerupRequire - 1);
    EXPECT_FALSE(controller->OnActivatePowerup()); // the meter is not full
    GamePrefs::SetPowerupCounted(controller->powerupRequire);
    ASSERT_TRUE(controller->OnActivatePowerup());
    EXPECT_FALSE(controller->OnActivatePowerup()); // one at a time
    EXPECT_EQ(GamePrefs::PowerupCounted(), 0);
    // The guided run sends the whole convoy in one go, so each stopIndex goes from 0 to 1, where a
    // tap would send a single car.
    for (const auto& car : root->cars) EXPECT_EQ(car->stopIndex, 1) << car->carIndex;
    controller->OnTap({}); // taps wait for the guided run
    EXPECT_TRUE(controller->powerupActive);
    ParkRearCar();
    EXPECT_FALSE(controller->powerupActive);
}

// The run bought before any tap is the player's first command: "TAP TO SEND A CAR" must not stay
// over the run and after it.
TEST_F(GuidedRunTest, TheRunClearsThePrePlayHintAsATapWould)
{
    // The fixture has no HUD, and this test needs the real template because it checks both the
    // pre-play and the main-play group.
    auto* canvas = engine::RectTransform::Create("UI");
    canvas->GetGameObject()->AddComponent<engine::Canvas>();
    GameUI* hud = engine::Instantiate("Templates/UI/HUD", canvas->GetTransform())->GetComponent<GameUI>();
    Frames(1);
    hud->OnGameStart();
    ASSERT_TRUE(hud->prePlayGroup->ActiveSelf());
    GamePrefs::SetPowerupCounted(controller->powerupRequire);
    ASSERT_TRUE(controller->OnActivatePowerup());
    EXPECT_FALSE(hud->prePlayGroup->ActiveSelf());
    EXPECT_TRUE(hud->mainPlayGroup->ActiveSelf());
    ParkRearCar();
    // Checked again after the run has ended, because ending it must not bring the hint back.
    EXPECT_FALSE(hud->prePlayGroup->ActiveSelf());
}

// passedStopEnd stays false here, so the run has to end on standing still alone. It is still on
// after 0.5 seconds and over after 0.5 + 0.6 = 1.1 seconds, so the limit lies between the two.
TEST_F(GuidedRunTest, ARearCarParkedShortOfTheCrossingsEndEndsItToo)
{
    ASSERT_TRUE(controller->OnActivatePowerup());
    Car* rear = root->cars.back().Get();
    rear->moving = true;
    Frames(1);
    rear->moving = false; // queued behind the cars ahead, still inside the crossing
    Seconds(0.5);
    EXPECT_TRUE(controller->powerupActive) << "a moment's halt is not parking";
    Seconds(0.6);
    EXPECT_FALSE(controller->powerupActive) << "taps would otherwise wait for ever";
}

TEST_F(GuidedRunTest, WinningDuringItKeepsItOnUntilTheNextLevel)
{
    GamePrefs::SetLastFinishedLevel(8);
    // The counter is static and keeps its value between tests, so the win is measured as a
    // difference from this starting value.
    int wins = Mediation::InterstitialLevelWonCount;
    ASSERT_TRUE(controller->OnActivatePowerup());
    controller->OnCarsCleared(root);
    controller->WinGame(); // a second request after the end is ignored
    // In a run still being played this would switch the guided run off. After the win it stays on,
    // which keeps taps blocked.
    ParkRearCar();
    EXPECT_EQ(controller->gameState, GameController::State::Ended);
    EXPECT_TRUE(controller->powerupActive);
    // The level won is 6, below the stored 8, so replaying an early level does not lower the
    // progress.
    EXPECT_EQ(GamePrefs::LastFinishedLevel(), 8); // the highest level won stays
    EXPECT_EQ(Mediation::InterstitialLevelWonCount, wins + 1);
    EXPECT_TRUE(LogSink().Contains("WON"));
}

TEST_F(ControllerTest, DiscardDuringPlayDestroysTheRootFirst)
{
    // Held as a Ref so the test can see the root destroyed. No frame runs between the discard and
    // the check, so the destruction has to be immediate.
    engine::Ref<LevelRoot> root = MakeRoot(2, 2);
    root->playing = true;
    controller->DiscardGame();
    EXPECT_FALSE(root);
    EXPECT_FALSE(controller->activeRoot);
    EXPECT_EQ(controller->gameState, GameController::State::None);
    controller->DiscardGame(); // nothing left to discard
    EXPECT_EQ(controller->gameState, GameController::State::None);
}

// The seed is static, so it is cleared first to make the next controller create one. Its 36
// characters are the 32 hex digits and 4 hyphens of a GUID. A further controller finds it filled
// and leaves it alone.
TEST_F(ControllerTest, TheSessionSeedIsMadeOnceAsAGuid)
{
    GameController::SessionSeed.clear();
    engine::GameObject::Create("Second")->AddComponent<GameController>();
    const std::string seed = GameController::SessionSeed;
    EXPECT_EQ(seed.size(), 36u);
    engine::GameObject::Create("Third")->AddComponent<GameController>();
    EXPECT_EQ(GameController::SessionSeed, seed);
}

// The book and templates of the game itself.
class PlayTest : public testsupport::EngineTest {
protected:
    // With no book set, the controller's start gets the game's own one and plays a level within
    // Frames(1), so tests begin with a run under way.
    PlayTest()
    {
        GameBook::SetBook(nullptr);
        controller = engine::GameObject::Create("GameController")->AddComponent<GameController>();
        Frames(1);
    }
    GameController* controller = nullptr;
};

TEST_F(PlayTest, AFreshInstallStartsOnTheFirstLevelAndTheSecondArrivesWithAFullMeter)
{
    ASSERT_TRUE(controller->activeRoot) << "the game's level book and level root template are needed";
    EXPECT_EQ(controller->activeRoot->levelIndex, 0);
    EXPECT_EQ(controller->gameState, GameController::State::Playing);
    // The log counts levels from 1, so index 0 is reported as level 1.
    EXPECT_TRUE(LogSink().Contains("Play level 1 - Levels/Level01"));
    EXPECT_EQ(GamePrefs::PowerupCounted(), 0);

    engine::Ref<LevelRoot> first = controller->activeRoot;
    // Set by hand to a value other than 0, so the reset by the next Play can be seen.
    controller->score = 40;
    controller->Play(PlayType::Next);
    EXPECT_FALSE(first); // replaced at once, not at the end of the frame
    EXPECT_EQ(controller->activeRoot->levelIndex, 1);
    EXPECT_EQ(controller->score, 0);
    EXPECT_EQ(GamePrefs::PowerupCounted(), controller->powerupRequire);
    EXPECT_EQ(GamePrefs::LastPlayedLevel(), 1);
    EXPECT_EQ(GamePrefs::LastFinishedLevel(), -1); // playing a level is not finishing it

    controller->Play(0);
    EXPECT_EQ(GamePrefs::PowerupCounted(), controller->powerupRequire); // kept, not emptied
}

// Nothing has been finished, so without a root Restart resolves to -1. The book answers a negative
// index with its first level, the root keeps -1, the log prints -1 + 1 = 0, and the stored last
// played level is raised to 0.
TEST_F(PlayTest, RestartWithoutARootPlaysTheFirstLevelUnderIndexMinusOne)
{
    controller->DiscardGame();
    EXPECT_FALSE(controller->activeRoot);
    controller->Play(PlayType::Restart);
    ASSERT_TRUE(controller->activeRoot);
    EXPECT_EQ(controller->activeRoot->levelIndex, -1);
    EXPECT_TRUE(LogSink().Contains("Play level 0 - Levels/Level01"));
    EXPECT_EQ(GamePrefs::LastPlayedLevel(), 0);
}

TEST_F(PlayTest, ALevelThatCannotBePlayedIsSkippedWithItsFileAndField)
{
    std::shared_ptr<GameBook> book = GameBook::Book();
    ASSERT_TRUE(book && book->levels.size() > 3);
    Level& second = *book->levels[1];
    Level& third = *book->levels[2];
    // Full copies, because the edits below change Level objects that the book shares with whoever
    // else holds it. Assigning them back at the end restores the contents while the book keeps the
    // same objects.
    const Level keptSecond = second;
    const Level keptThird = third;
    second.carCount = 1000000000;
    third.mapPieces.clear();
    // Index 1 fails on its car count and index 2 on its missing pieces, so play moves on to index
    // 3. The messages name these as levels 2, 3 and 4.
    controller->Play(1);
    ASSERT_TRUE(controller->activeRoot);
    EXPECT_EQ(controller->activeRoot->levelIndex, 3);
    EXPECT_TRUE(LogSink().Contains(
        "Levels/Level02.json: Level.carCount: 1000000000 is out of range (1 to 30); level 2 is skipped"));
    EXPECT_TRUE(LogSink().Contains("Levels/Level03.json: Level.mapPieces: empty: the level has no stop; level 3 is "
                                   "skipped"));
    EXPECT_TRUE(LogSink().Contains("Play level 4 - Levels/Level04"));
    second = keptSecond;
    third = keptThird;
}
