// The UI controller and the end screens, built from the game's own templates, over a scripted ad
// network.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/render/Screen.h"
#include "engine/resources/Instantiate.h"
#include "engine/time/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "framework/ui/TransitionOverlay.h"
#include "game/session/GameController.h"
#include "game/ui/GameLostUI.h"
#include "game/ui/GameUI.h"
#include "game/ui/GameWonUI.h"
#include "game/ui/UIController.h"
#include "game/vehicles/Car.h"
#include "game/world/CombinedPlayPath.h"
#include "game/world/LevelRoot.h"
#include "kit/time/TimeManager.h"
#include "services/ads/InterstitialTrigger.h"
#include "tests/game/UiTestSupport.h"
#include "tests/services/AdsTestSupport.h"
#include "tests/support/TestSupport.h"

namespace {

using Result = GameController::EndGameResult;

// Puts the HUD and both end screens under one canvas with a real UIController, and lets a test
// script whether a rewarded video is ready and how it ends. The tests call the controller's game
// events directly and read the result back through Shown() and loseSteps.
class ScreensTest : public adstest::AdsTest {
protected:
    // The controller is added last, when the three screens already hang under its canvas. Nothing
    // here fills its list of screens; the first test checks that it holds them.
    ScreensTest()
    {
        ads = &StartScripted();
        game = uitest::Dormant<GameController>("GameController");
        game->gameState = GameController::State::Playing;
        root = uitest::Dormant<LevelRoot>("LevelRoot");
        root->levelIndex = 2;
        game->activeRoot = root;

        auto* canvas = engine::RectTransform::Create("UI");
        canvas->GetGameObject()->AddComponent<engine::Canvas>();
        hud = engine::Instantiate("Templates/UI/HUD", canvas->GetTransform())->GetComponent<GameUI>();
        won = engine::Instantiate("Templates/UI/WonScreen", canvas->GetTransform())->GetComponent<GameWonUI>();
        lost = engine::Instantiate("Templates/UI/LostScreen", canvas->GetTransform())->GetComponent<GameLostUI>();
        // Both end screens start inactive, so a test that opens one sees a real opening and not a
        // screen left on by its template.
        won->GetGameObject()->SetActive(false);
        lost->GetGameObject()->SetActive(false);
        ui = canvas->GetGameObject()->AddComponent<UIController>();
        Frames(1);
    }

    /// The screens shown, in the controller's order (HUD, won, lost).
    std::vector<bool> Shown() const { return {hud->IsShown(), won->IsShown(), lost->IsShown()}; }

    /// The lost screen opened by a crash with the chance on offer; counts the game's lose steps.
    void OfferSecondChance()
    {
        // The callback is set before the screen opens because, with nothing to offer, the lose
        // step runs during the opening itself and would otherwise go uncounted.
        lost->SetOnSkipAds([this] { ++loseSteps; });
        ui->OnShowSecondChance();
    }

    // Reads the group's own flag, so ask it together with lost->IsShown() when it matters that the
    // offer is on screen.
    bool AdsGroupShown() const { return lost->adsGroup->ActiveSelf(); }

    adstest::ScriptedMediation* ads = nullptr;
    GameController* game = nullptr;
    LevelRoot* root = nullptr;
    GameUI* hud = nullptr;
    GameWonUI* won = nullptr;
    GameLostUI* lost = nullptr;
    UIController* ui = nullptr;
    // Counts calls of the skip callback. It grows over a whole test unless the test sets it back,
    // so a loop over several openings has to allow for the earlier ones.
    int loseSteps = 0;
};

// Walks one controller through start, loss, second chance, discard and hide, without resetting
// between steps, so each expectation also depends on the screen the step before left behind.
TEST_F(ScreensTest, ExactlyOneScreenFollowsTheRun)
{
    // An assert and not an expect, since the indexing below would run past the end of a shorter
    // list.
    ASSERT_EQ(ui->uis.size(), 3u);
    EXPECT_EQ(ui->uis[0], hud);
    EXPECT_EQ(ui->uis[1], won);
    EXPECT_EQ(ui->uis[2], lost);

    ui->OnGameStart();
    EXPECT_EQ(Shown(), (std::vector<bool>{true, false, false}));
    ui->OnGameEnd(Result::Lose);
    EXPECT_EQ(Shown(), (std::vector<bool>{false, false, true}));
    ui->OnGameSecondChance();
    EXPECT_EQ(Shown(), (std::vector<bool>{true, false, false}));
    ui->OnGameEnd(Result::Discard);
    EXPECT_EQ(Shown(), (std::vector<bool>{true, false, false})) << "a discarded run changes no screen";
    ui->HideAll();
    EXPECT_EQ(Shown(), (std::vector<bool>{false, false, false}));
}

// The two waits bracket the delay: at 0.45 s the HUD must still be up, and at 0.45 + 0.1 = 0.55 s
// the won screen must have replaced it. With the time scale at zero, a delay counted in scaled
// time would never end.
TEST_F(ScreensTest, WonScreenComesHalfASecondOfRealTimeAfterTheWinEvenWhenFrozen)
{
    ui->OnGameStart();
    // Set before the win so that the score display has a value of its own to show, checked below
    // as 321.
    game->score = 321;
    engine::Time::SetTimeScale(0.0f);
    ui->OnGameEnd(Result::Win);
    Seconds(0.45);
    EXPECT_TRUE(hud->IsShown());
    Seconds(0.1);
    EXPECT_EQ(Shown(), (std::vector<bool>{false, true, false}));
    engine::Time::SetTimeScale(1.0f);

    // The level index counts from zero, so the fixture's index 2 reads as level 3.
    EXPECT_EQ(won->levelTitle->text()->GetText(), "LEVEL 3");
    EXPECT_EQ(won->scoreDisplay->score(), 321);
    EXPECT_EQ(won->coinAdd->text()->GetText(), "+500");
    EXPECT_FLOAT_EQ(won->levelBar->progress(), 1.0f);
}

// A crash at the last stop leaves the rear car's speed-up on (no follow ends it) while the offer
// shows: the offer still lasts five seconds and counts whole seconds.
TEST_F(ScreensTest, OfferCountsDownInRealTimeAndLapsesIntoTheLoseStep)
{
    // Has to be set before the screen opens, because readiness decides whether there is an offer
    // at all.
    ads->rewardedReady = true;
    // The entry is kept so that it can be removed after the measurement. At this scale a countdown
    // in scaled time would lapse after 5 / 1.35, about 3.7 real seconds, far outside the 0.05 s
    // tolerance below.
    Corvid::TimeManager::Entry speedup = Corvid::TimeManager::Change(1.35f, -1.0f, false, false, "game");
    Frames(1);
    // Without this check the test could pass at normal speed and prove nothing about real time.
    ASSERT_FLOAT_EQ(engine::Time::TimeScale(), 1.35f);
    OfferSecondChance();
    const double opened = engine::Time::UnscaledTime();
    ASSERT_TRUE(lost->IsShown());
    EXPECT_TRUE(AdsGroupShown());
    EXPECT_FALSE(lost->noAdsGroup->ActiveSelf());

    // Holds the timer's texts in order, with repeats on following frames folded into one, so a
    // skipped or returning number shows up in the final comparison.
    std::vector<std::string> seen;
    bool noThanksAt3 = false;
    // Ends on the frame that runs the lose step. The limit of 360 frames is six seconds at 60
    // frames a second, one more than the offer lasts, so a countdown that never lapses fails the
    // test instead of hanging it.
    for (int frame = 0; frame < 6 * 60 && loseSteps == 0; ++frame) {
        const std::string value = lost->timerValue->GetText();
        if (seen.empty() || seen.back() != value) {
            seen.push_back(value);
            // Sampled on the first frame that reads 3, when two of the five seconds are gone. The
            // check for 4 below covers the second before, when the button must still be hidden.
            if (value == "3") noThanksAt3 = lost->noThanks->GetGameObject()->ActiveSelf();
            if (value == "4") {
                EXPECT_FALSE(lost->noThanks->GetGameObject()->ActiveSelf());
            }
        }
        Frames(1);
    }
    EXPECT_NEAR(engine::Time::UnscaledTime() - opened, 5.0, 0.05) << "five seconds of real time";
    Corvid::TimeManager::RemoveTimeEntry(speedup);
    // The loop stops as soon as the lose step has run, before it reads that frame's text, so the
    // closing 0 has to be picked up here.
    if (seen.back() != lost->timerValue->GetText()) seen.push_back(lost->timerValue->GetText());
    EXPECT_EQ(seen, (std::vector<std::string>{"5", "4", "3", "2", "1", "0"}));
    EXPECT_TRUE(noThanksAt3) << "no-thanks shows once two seconds have passed";
    EXPECT_FLOAT_EQ(lost->timer->FillAmount(), 0.0f);
    EXPECT_EQ(loseSteps, 1);
    EXPECT_FALSE(AdsGroupShown());
    EXPECT_TRUE(lost->noAdsGroup->ActiveSelf());
}

// Reward and dismissal are delivered and drained one at a time, so the state between them can be
// checked: the run continues on the second event, not on the first.
TEST_F(ScreensTest, ACompletedVideoContinuesTheRunOnceDismissed)
{
    ads->rewardedReady = true;
    OfferSecondChance();
    Seconds(1.0);
    lost->OnAdsPressed();
    lost->OnAdsPressed(); // a second press while the video plays is ignored
    EXPECT_EQ(ads->rewardedShows, 1);
    // Six seconds is longer than the whole offer, so a countdown still running behind the video
    // would have lapsed and raised loseSteps.
    Seconds(6.0);
    EXPECT_TRUE(lost->IsShown()) << "the countdown stopped while the video plays";
    EXPECT_EQ(loseSteps, 0);

    ads->OnRewardedAdReceivedReward("", Mediation::Reward("Continue", 1));
    Drain();
    EXPECT_FALSE(game->usedSecondChance) << "the reward waits for the ad to close";
    ads->OnRewardedAdDismissed("");
    Drain();
    EXPECT_TRUE(game->usedSecondChance);
    EXPECT_EQ(Shown(), (std::vector<bool>{true, false, false}));
    EXPECT_EQ(loseSteps, 0);
}

// The dismissal comes with no reward before it, which takes the lose step at once; no time is
// advanced, so the countdown cannot be what ended the offer.
TEST_F(ScreensTest, AVideoClosedEarlyLosesTheRun)
{
    ads->rewardedReady = true;
    OfferSecondChance();
    lost->OnAdsPressed();
    ads->OnRewardedAdDismissed("");
    Drain();
    EXPECT_EQ(loseSteps, 1);
    EXPECT_TRUE(lost->noAdsGroup->ActiveSelf());
    EXPECT_FALSE(game->usedSecondChance);
}

// The lost screen comes on the crash frame over a frozen game: it stays clear for the crash's beat,
// then settles in real time, while the countdown already runs, and keeps its texts and buttons off the middle of the
// screen, where the crash happened (the crossing sits there in every stop's framing).
TEST_F(ScreensTest, LostScreenSettlesInRealTimeAndLeavesTheCrashInView)
{
    // Laid out as in the game, from the portrait reference.
    lost->GetComponentInParent<engine::Canvas>()->GetGameObject()->AddComponent<engine::CanvasScaler>();
    // The round with the offer must come first, because loseSteps is not reset: it is still 0
    // there, and the opening without an offer then raises it to 1, as the check after the back
    // press expects.
    for (const bool offer : {true, false}) {
        ads->rewardedReady = offer;
        // Cleared in both rounds so that the ready video alone decides whether there is an offer.
        game->usedSecondChance = false;
        engine::Time::SetTimeScale(0.0f);
        OfferSecondChance();
        ASSERT_TRUE(lost->IsShown()) << "at once";
        // The crash's beat: the screen is there but clear, and its buttons take no press.
        for (const double at : {0.0, lost->crashBeat - 0.05}) {
            Seconds(at);
            EXPECT_FLOAT_EQ(lost->content->Alpha(), 0.0f) << offer << " at " << at;
            EXPECT_FALSE(lost->content->BlocksRaycasts()) << offer;
            // A back press that got through would change the count: it must stay at 0 with an
            // offer open, and at the 1 already counted by the opening without one.
            ui->OnBackPressed();
            EXPECT_EQ(loseSteps, offer ? 0 : 1) << "the back button waits for the beat too";
            // The entrance starts from a title larger than its resting size and from groups below
            // their resting place, and both must hold still until the beat is over.
            EXPECT_GT(lost->title->GetTransform()->LocalScale().x, 1.0f) << offer;
            for (const auto& group : lost->slideIn) EXPECT_LT(group->AnchoredPosition().y, 0.0f) << offer;
        }
        // The samples above stopped 0.05 s short of the beat's end, so this lands 0.05 s after
        // beat and entrance together.
        Seconds(lost->entranceTime + 0.1);
        EXPECT_FLOAT_EQ(lost->content->Alpha(), 1.0f) << offer;
        EXPECT_TRUE(lost->content->BlocksRaycasts()) << offer;
        EXPECT_FLOAT_EQ(lost->title->GetTransform()->LocalScale().x, 1.0f) << offer;
        for (const auto& group : lost->slideIn) EXPECT_FLOAT_EQ(group->AnchoredPosition().y, 0.0f) << offer;
        if (offer) {
            // Less than a second has gone, so the number still reads 5 while the timer's fill has
            // already begun to drop.
            EXPECT_EQ(lost->timerValue->GetText(), "5") << "the countdown runs meanwhile";
            EXPECT_LT(lost->timer->FillAmount(), 1.0f);
        }
        engine::Time::SetTimeScale(1.0f);
        Frames(1);

        const float height = static_cast<float>(engine::Screen::Height());
        // The band to keep clear, as shares of the screen's height. On a screen 1000 high it runs
        // from 440 to 720: a graphic from 300 to 440 passes, since touching the edge is allowed,
        // and one from 300 to 441 fails.
        const float bandLow = 0.44f * height, bandHigh = 0.72f * height;
        const float width = static_cast<float>(engine::Screen::Width());
        for (engine::Graphic* graphic : lost->GetGameObject()->GetComponentsInChildren<engine::Graphic>()) {
            const engine::UiRect r = graphic->GetComponent<engine::RectTransform>()->ScreenRect();
            // Tells veils by width alone, so any graphic as wide as the screen is left out of the
            // check, whatever its height.
            if (r.size.x >= width) continue; // the veils over the whole screen
            const bool clear = r.YMax() <= bandLow || r.YMin() >= bandHigh;
            EXPECT_TRUE(clear) << graphic->GetGameObject()->Name() << " covers the middle of the screen (offer "
                               << offer << ")";
        }
        // The next round has to open the screen again from hidden to see the beat and the entrance
        // from their start.
        lost->Hide();
    }
}

// The loss is opened both ways, by the end of the run and by an offer, with a return to the HUD
// after each so that the next opening is a real change of screen.
TEST_F(ScreensTest, TheLostScreenOpensUncoveredAndTheWonScreenUnderTheCover)
{
    auto* overlay = engine::Instantiate("Templates/UI/Transition")->GetComponent<Corvid::TransitionOverlay>();
    ASSERT_TRUE(overlay);
    ui->OnGameStart();
    ui->OnGameEnd(Result::Lose);
    EXPECT_TRUE(lost->IsShown());
    EXPECT_FALSE(overlay->Transitioning()) << "the crash stays in view";
    ui->OnGameSecondChance();
    OfferSecondChance();
    EXPECT_FALSE(overlay->Transitioning());
    ui->OnGameSecondChance();
    ui->OnGameEnd(Result::Win);
    // Just past the half second by which the won screen follows the win, early enough that the
    // cover is still moving.
    Seconds(0.55);
    EXPECT_TRUE(won->IsShown());
    EXPECT_TRUE(overlay->Transitioning());
}

// Either reason alone is enough to withhold the offer, and so are both together. The one pairing
// left out, a ready video with the chance unused, is the one that makes an offer.
TEST_F(ScreensTest, NoOfferWithoutAVideoOrOnceTheChanceIsUsed)
{
    struct Case {
        bool videoReady;
        bool usedSecondChance;
    };
    for (const Case c : {Case{false, false}, Case{true, true}, Case{false, true}}) {
        ads->rewardedReady = c.videoReady;
        game->usedSecondChance = c.usedSecondChance;
        // The count and the screen are both put back, so that each case is judged by its own
        // opening.
        loseSteps = 0;
        lost->GetGameObject()->SetActive(false);
        OfferSecondChance();
        EXPECT_TRUE(lost->IsShown());
        EXPECT_EQ(loseSteps, 1) << "the lose step runs at once";
        EXPECT_FALSE(AdsGroupShown());
        EXPECT_TRUE(lost->noAdsGroup->ActiveSelf());
        // A countdown that lapses also takes the lose step, so one left running here could count
        // the same loss twice.
        EXPECT_FALSE(lost->timerRoutine.IsRunning());
    }
}

// Goes in through the game controller and not the UI, so the lost screen's opening and the game's
// own end of the run meet as they do in play. The log shows whether that end was handled once.
TEST_F(ScreensTest, ALostRunWithoutAnOfferEndsOnTheLostScreenOnce)
{
    ads->rewardedReady = false;
    ui->OnGameStart();
    game->PossibleLoseGame(GameController::LoseType::CrashEnemy);
    EXPECT_EQ(game->gameState, GameController::State::Ended);
    EXPECT_EQ(Shown(), (std::vector<bool>{false, false, true}));
    EXPECT_TRUE(lost->noAdsGroup->ActiveSelf());
    EXPECT_FALSE(lost->timerRoutine.IsRunning());
    int lostLines = 0;
    // Adds 0 or 1 for an entry, so this counts messages that contain the word, not how often the
    // word occurs.
    for (const auto& entry : LogSink().Entries()) lostLines += entry.message.find("LOST") != std::string::npos;
    EXPECT_EQ(lostLines, 1);
}

TEST_F(ScreensTest, ProgressShowsAsAPercentageThatNeverReaches100)
{
    auto* car = uitest::Dormant<Car>("Car");
    root->cars = {car};
    // The path has no pieces; a single stop point whose end lies at 1000 gives the length that
    // progress is measured against, so a car at road distance 400 is 40 percent along.
    root->combinedPlayPath = std::make_unique<CombinedPlayPath>(std::vector<engine::Ref<MapPiece>>{});
    root->combinedPlayPath->stopPoints.emplace_back();
    root->combinedPlayPath->stopPoints.back().endInterp.distance = 1000.0f;
    struct Case {
        float progress;
        const char* shown;
    };
    for (const Case c : {Case{0.995f, "99% COMPLETED"}, Case{0.4f, "40% COMPLETED"}, Case{0.123f, "13% COMPLETED"},
                         Case{1.0f, "99% COMPLETED"}, Case{0.0f, "0% COMPLETED"}}) {
        car->roadDistance = c.progress * 1000.0f;
        // Hidden again so that the next loss opens the screen anew and writes a new title.
        lost->GetGameObject()->SetActive(false);
        ui->OnGameEnd(Result::Lose);
        EXPECT_EQ(lost->progressTitle->text()->GetText(), c.shown) << c.progress;
    }
}

// Screens that write their hooks into one log, as the UI base runs them (showing, then active,
// then shown); a screen's opening may ask the controller for a screen, as the lost screen's does.
struct LoggedScreen : IUIBase {
    LoggedScreen(std::string name, std::vector<std::string>& log) : name(std::move(name)), log(log) {}
    bool IsShown() const override { return shown; }
    void Show() override
    {
        log.push_back(name + " showing");
        // Runs before shown is set, so whatever the hook asks of the controller arrives while this
        // screen still reports itself as not shown.
        if (onShowing) onShowing();
        shown = true;
        log.push_back(name + " shown");
    }
    // Logs even when the screen is already hidden, so the log also tells whether the controller
    // calls Hide on screens that are not up.
    void Hide() override
    {
        log.push_back(name + " hiding");
        shown = false;
        log.push_back(name + " hidden");
    }
    std::string name;
    // A reference, so all three screens write into the fixture's one log, which has to outlive
    // them.
    std::vector<std::string>& log;
    bool shown = false;
    std::function<void()> onShowing;
};
// ShowOnly picks a screen by its type, so the three need types of their own although they behave
// alike.
struct LoggedHud : LoggedScreen {
    using LoggedScreen::LoggedScreen;
};
struct LoggedWon : LoggedScreen {
    using LoggedScreen::LoggedScreen;
};
struct LoggedLost : LoggedScreen {
    using LoggedScreen::LoggedScreen;
};

// Replaces the controller's list with three logging screens, so no templates or ads are needed and
// the order of the hooks can be compared exactly.
class ScreenSwitchTest : public testsupport::EngineTest {
protected:
    ScreenSwitchTest()
    {
        ui = engine::GameObject::Create("UI")->AddComponent<UIController>();
        ui->uis = {&hud, &won, &lost};
        hud.shown = true;
    }
    // Declared before the screens, which bind to it: members are built in this order and destroyed
    // in reverse.
    std::vector<std::string> log;
    LoggedHud hud{"hud", log};
    LoggedWon won{"won", log};
    LoggedLost lost{"lost", log};
    UIController* ui = nullptr;
};

// A crash with nothing to offer: the lost screen's opening runs the lose step, whose end of the run
// asks for a screen again. That request waits until the opening is over, so every screen's hooks
// run once, in the order of the screens, and one screen ends up shown.
TEST_F(ScreenSwitchTest, AScreenAskedForWhileScreensSwitchComesAfterTheSwitch)
{
    struct Case {
        const char* what;
        std::function<void(UIController&)> askedByTheOpening;
        std::vector<std::string> hooks;
        std::vector<bool> shown;
    };
    // In the first case the repeated request adds no hooks, as the lost screen is up by then. In
    // the second the HUD shows before the lost screen hides, following the order of the list.
    const Case cases[] = {
        {"the lost screen again (the run is lost)",
         [](UIController& ui) { ui.ShowOnly<LoggedLost>(); },
         {"hud hiding", "hud hidden", "lost showing", "lost shown"},
         {false, false, true}},
        {"the HUD (a second chance granted at once)",
         [](UIController& ui) { ui.ShowOnly<LoggedHud>(); },
         {"hud hiding", "hud hidden", "lost showing", "lost shown", "hud showing", "hud shown", "lost hiding",
          "lost hidden"},
         {true, false, false}},
        {"the won screen, then no screen",
         [](UIController& ui) {
             // Two requests in one opening both run, in the order made. The won screen really
             // opens before everything is hidden, and HideAll calls Hide on all three, shown or
             // not.
             ui.ShowOnly<LoggedWon>();
             ui.HideAll();
         },
         {"hud hiding", "hud hidden", "lost showing", "lost shown", "won showing", "won shown", "lost hiding",
          "lost hidden", "hud hiding", "hud hidden", "won hiding", "won hidden", "lost hiding", "lost hidden"},
         {false, false, false}},
    };
    for (const Case& c : cases) {
        log.clear();
        hud.shown = true;
        won.shown = lost.shown = false;
        bool asked = false;
        // Asks on the first opening of a case and not on later ones, so a request that reopened
        // the lost screen could not go on for ever. The hook refers to locals of this round and is
        // therefore set anew in each.
        lost.onShowing = [&] {
            if (!std::exchange(asked, true)) c.askedByTheOpening(*ui);
        };
        ui->ShowOnly<LoggedLost>();
        EXPECT_EQ(log, c.hooks) << c.what;
        EXPECT_EQ((std::vector<bool>{hud.shown, won.shown, lost.shown}), c.shown) << c.what;
    }
}

} // namespace
