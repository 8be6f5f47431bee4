/*
 * Checks the numbers and the motion of the in-game display: scores, level bar, coin counter,
 * power-up meter, pop-ups and emoji bubbles. Most cases set the stored progress or the level
 * index, call the method that refreshes a widget, let frames or seconds pass and read back text,
 * scale or fill. Animations are sampled both in mid-course and after their end, since a widget
 * must return exactly to rest. Objects that remove themselves are watched through weak references,
 * which turn false once the object is gone.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/resources/Instantiate.h"
#include "engine/time/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiAnimator.h"
#include "game/session/GameController.h"
#include "game/session/GamePrefs.h"
#include "game/ui/CoinCorner.h"
#include "game/ui/EmojiBubble.h"
#include "game/ui/EmojiResources.h"
#include "game/ui/GameUI.h"
#include "game/ui/ScoreConfig.h"
#include "game/ui/ScoreVisualOnUI.h"
#include "game/vehicles/Car.h"
#include "game/world/LevelRoot.h"
#include "tests/game/UiTestSupport.h"
#include "tests/support/TestSupport.h"

namespace {

using engine::Vector3;

TEST(ScoreConfigTest, LaneAndNearMissScores)
{
    const ScoreConfig config;
    struct Lane {
        int level, consecutive, score;
    };
    // The rows fit (5 + level) x (consecutive + 1): level 2 with 3 in a row gives 7 x 4 = 28.
    for (const Lane c : {Lane{0, 0, 5}, Lane{2, 3, 28}, Lane{1, 1, 12}, Lane{10, 0, 15}})
        EXPECT_EQ(config.GetLaneScore(c.level, c.consecutive), c.score) << c.level << ", " << c.consecutive;
    // The values fit 3.5 x (5 + level) with halves rounded to the even number: 17.5 becomes 18 and
    // 24.5 becomes 24, which is why the steps are uneven.
    const int nearMiss[] = {18, 21, 24, 28, 32, 35, 38};
    for (int level = 0; level < 7; ++level) EXPECT_EQ(config.GetNearMissScore(level), nearMiss[level]) << level;
}

/// The HUD built from its template, with a dormant controller and level root behind it.
class HudTest : public testsupport::EngineTest {
protected:
    HudTest()
    {
        game = uitest::Dormant<GameController>("GameController");
        root = uitest::Dormant<LevelRoot>("LevelRoot");
        // The controller knows its root before the HUD is made, so the widgets find a level behind
        // them from their first frame on.
        game->activeRoot = root;
        canvas = engine::RectTransform::Create("UI");
        canvas->GetGameObject()->AddComponent<engine::Canvas>();
        hud = engine::Instantiate("Templates/UI/HUD", canvas->GetTransform())->GetComponent<GameUI>();
        Frames(1);
    }

    GameController* game = nullptr;
    LevelRoot* root = nullptr;
    engine::RectTransform* canvas = nullptr;
    GameUI* hud = nullptr;
};

TEST_F(HudTest, LevelStartShowsTheTitleAndHintByLevel)
{
    struct Case {
        int level;
        bool title, mainPlay, hand;
        const char* hint;
    };
    // The rows sit on the borders: the title belongs to level index 0 alone, the main group is
    // held back there until the tap, and the hand with the fast hint lasts up to index 3 and gives
    // way to the slow hint at 4.
    for (const Case c : {Case{0, true, false, true, "Fast"}, Case{1, false, true, true, "Fast"},
                         Case{3, false, true, true, "Fast"}, Case{4, false, true, false, "Slow"}}) {
        root->levelIndex = c.level;
        hud->OnGameStart();
        EXPECT_EQ(hud->title->GetGameObject()->ActiveSelf(), c.title) << c.level;
        EXPECT_TRUE(hud->prePlayGroup->ActiveSelf());
        EXPECT_EQ(hud->mainPlayGroup->ActiveSelf(), c.mainPlay) << c.level;
        EXPECT_FALSE(hud->subPlayGroup->ActiveSelf());
        EXPECT_EQ(hud->prePlayHand->ActiveSelf(), c.hand) << c.level;
        EXPECT_EQ(hud->prePlayAnimator->CurrentClip(), c.hint) << c.level;
        // The bar shows level numbers, one above the index: index 0 reads 1 and 2.
        EXPECT_EQ(hud->levelBar->thisLevel->text()->GetText(), std::to_string(c.level + 1));
        EXPECT_EQ(hud->levelBar->nextLevel->text()->GetText(), std::to_string(c.level + 2));

        // After the tap the groups are the same for each row, whatever the level showed before it.
        hud->OnTap();
        EXPECT_FALSE(hud->prePlayGroup->ActiveSelf());
        EXPECT_TRUE(hud->mainPlayGroup->ActiveSelf());
        EXPECT_TRUE(hud->subPlayGroup->ActiveSelf());
        EXPECT_EQ(hud->title->CurrentClip(), "Out");
    }
}

TEST_F(HudTest, ACollectedCoinFliesIntoTheCounterWhichBounces)
{
    CoinCorner* corner = hud->coinCorner.Get();
    ASSERT_TRUE(corner->icon);
    engine::Transform* icon = corner->icon.Get();
    const Vector3 from(300.0f, 900.0f, 0.0f);
    corner->FlyCoinFrom(from, hud->GetTransform());
    engine::GameObject* flying = nullptr;
    // The corner hands out no pointer to the coin in flight, so it is looked up by name among the
    // children of the transform passed to FlyCoinFrom.
    for (engine::Transform* child : hud->GetTransform()->Children())
        if (child->GetGameObject()->Name() == "FlyingCoin") flying = child->GetGameObject();
    ASSERT_NE(flying, nullptr);
    // The coin destroys itself on landing. From here on the case goes through this weak reference,
    // as the plain pointer would then dangle.
    engine::Ref<engine::GameObject> coin(flying);
    EXPECT_NEAR((flying->GetTransform()->Position() - from).Magnitude(), 0.0f, 0.01f) << "it leaves from the coin";
    Seconds(corner->flightTime * 0.5f);
    ASSERT_TRUE(coin);
    const float halfway = (coin->GetTransform()->Position() - icon->Position()).Magnitude();
    EXPECT_LT(halfway, (from - icon->Position()).Magnitude()) << "on its way to the counter";
    // The extra 0.05 seconds put the check just past the landing, while the counter's bounce is
    // still under way; 0.4 seconds later it has to be over.
    Seconds(corner->flightTime * 0.5f + 0.05f);
    EXPECT_FALSE(coin) << "landed";
    EXPECT_NE(icon->LocalScale().x, 1.0f) << "the counter's coin bounces";
    Seconds(0.4);
    EXPECT_FLOAT_EQ(icon->LocalScale().x, 1.0f);
}

TEST_F(HudTest, QuickScoreAdditionsPunchFromTheFinishedOne)
{
    ScoreDisplay* score = hud->scoreDisplay.Get();
    engine::Transform* label = score->scoreText->GetTransform();
    score->UpdateScore(10, true);
    Frames(4);
    EXPECT_NE(label->LocalScale().x, 1.0f) << "mid-punch";
    score->UpdateScore(25, true);
    // Read in the same frame as the second update: the running punch has to be brought to its end
    // before a new one starts. Otherwise the new one would take the half-punched scale as its
    // rest, and the label would stay at a wrong size.
    EXPECT_FLOAT_EQ(label->LocalScale().x, 1.0f) << "the first punch was completed, not cut";
    Seconds(0.6);
    EXPECT_FLOAT_EQ(label->LocalScale().x, 1.0f);
    EXPECT_EQ(score->score(), 25);
    EXPECT_EQ(score->scoreText->text()->GetText(), "25");
}

TEST_F(HudTest, CoinCounterCatchesUpAtTheSetPace)
{
    CoinCorner* coins = hud->coinCorner.Get();
    struct Case {
        int gap;
        float perSecond; // the first step's pace
    };
    // The pace goes with the size of the gap but not in proportion: a gap of 20 and one of 40 both
    // start at 20 a second, and 90 starts at 30. A falling balance counts down the same way.
    for (const Case c : {Case{10, 10.0f}, Case{20, 20.0f}, Case{40, 20.0f}, Case{90, 30.0f}, Case{-10, -10.0f}}) {
        GamePrefs::SetCoin(100);
        // ResetCoin sets the counter to the balance at once, while UpdateTargetCoin only sets the
        // goal. Each row therefore starts from a resting 100, whatever the row before left.
        coins->ResetCoin();
        EXPECT_EQ(coins->valueText->text()->GetText(), "100");
        GamePrefs::SetCoin(100 + c.gap);
        coins->UpdateTargetCoin();
        const float before = coins->DisplayCoin();
        Frames(1);
        // The change within one frame divided by that frame's time gives the pace per second,
        // independent of the frame rate.
        EXPECT_NEAR((coins->DisplayCoin() - before) / engine::Time::DeltaTime(), c.perSecond, 0.01f) << c.gap;
        // Far more than the first pace would need, as 90 coins at 30 a second take three seconds;
        // a counter that overshoots or stops short shows up in the exact comparison below.
        Seconds(12.0);
        EXPECT_FLOAT_EQ(coins->DisplayCoin(), static_cast<float>(100 + c.gap)) << c.gap << ": lands exactly";
        EXPECT_EQ(coins->valueText->text()->GetText(), std::to_string(100 + c.gap));
    }
}

TEST_F(HudTest, MeterShowsItsFillTheFullStateAndTheTapGuide)
{
    PowerupBar* bar = hud->powerupBar.Get();
    // With 4 points to a full meter each point fills a quarter, so the rows can be compared as
    // points / 4.
    game->powerupRequire = 4;
    struct Case {
        int points, level, activated;
        bool off, on, guide;
    };
    // An empty meter shows neither button, a part-filled one the off button and a full one the on
    // button. The guide appears with a full meter only: at level index 2 it stops after the second
    // use, while at index 1 it still shows after five.
    const Case cases[] = {
        {0, 2, 0, false, false, false}, {2, 2, 0, true, false, false}, {4, 2, 0, false, true, true},
        {4, 2, 1, false, true, true},   {4, 2, 2, false, true, false}, {4, 1, 5, false, true, true},
        {3, 1, 0, true, false, false},
    };
    for (const Case& c : cases) {
        GamePrefs::SetPowerupCounted(c.points);
        GamePrefs::SetPowerupActivated(c.activated);
        root->levelIndex = c.level;
        // Without an override the bar works from the stored points, so these have to be set before
        // the call.
        bar->RefreshBar(std::nullopt);
        const std::string what = std::to_string(c.points) + " points, level " + std::to_string(c.level) + ", used " +
                                 std::to_string(c.activated);
        EXPECT_FLOAT_EQ(bar->barValue->FillAmount(), c.points / 4.0f) << what;
        EXPECT_EQ(bar->barOff->ActiveSelf(), c.off) << what;
        EXPECT_EQ(bar->barOn->ActiveSelf(), c.on) << what;
        EXPECT_EQ(bar->tapGuide->ActiveSelf(), c.guide) << what;
    }
    // The last row left 3 of 4 points stored, which would read 0.75; a fill of 0.5 can only come
    // from the argument.
    bar->RefreshBar(0.5f);
    EXPECT_FLOAT_EQ(bar->barValue->FillAmount(), 0.5f) << "an override wins over the stored meter";
}

TEST_F(HudTest, AFullMetersButtonBreathesUntilTheMeterEmpties)
{
    PowerupBar* bar = hud->powerupBar.Get();
    engine::Transform* button = bar->barOn->GetTransform();
    bar->RefreshBar(1.0f);
    Seconds(0.2);
    EXPECT_NE(button->LocalScale().x, 1.0f) << "breathing";
    bar->RefreshBar(1.0f);
    Seconds(0.2);
    EXPECT_NE(button->LocalScale().x, 1.0f) << "a refresh of a full meter keeps it going";
    // Emptying the meter has to end the breathing and put the scale back. The check after the next
    // refresh runs no frame in between, so any scale left over would show.
    bar->RefreshBar(0.0f);
    EXPECT_FALSE(bar->barOn->ActiveSelf());
    bar->RefreshBar(1.0f);
    EXPECT_FLOAT_EQ(button->LocalScale().x, 1.0f) << "full again: it starts from rest";
}

TEST_F(HudTest, MeterPunchEndsAtRestAndDimsWhenNoCarCanGo)
{
    PowerupBar* bar = hud->powerupBar.Get();
    bar->PunchBar();
    Frames(3);
    // The second punch starts three frames into the first. Ending at exactly 1 shows that
    // overlapping punches do not add up.
    bar->PunchBar();
    Seconds(0.5);
    EXPECT_FLOAT_EQ(bar->GetTransform()->LocalScale().x, 1.0f);
    hud->mainPlayGroup->SetActive(true);
    Frames(1);
    EXPECT_FLOAT_EQ(bar->canvasGroup->Alpha(), 0.1f) << "no car waits: the button is all but gone";

    // A car waiting at the current stop, with no camera move under way: the button is offered.
    auto* car = engine::GameObject::Create("Car")->AddComponent<Car>();
    root->cars.emplace_back(car);
    // States the condition the dimming follows, so that a failure here points to the setup and not
    // to the bar.
    ASSERT_TRUE(game->canActivatePowerup());
    Frames(1);
    EXPECT_FLOAT_EQ(bar->canvasGroup->Alpha(), 1.0f);
}

TEST_F(HudTest, PopupsFloatFromTheirSpotInTheirColourAndGoAway)
{
    // Offset and colour are both optional. Leaving them out gives a pop-up at the given spot in
    // its own colours, which is what the near miss and the plain one check.
    auto spawn = [&](ScoreVisualOnUI::Type type, std::optional<Vector3> offset, std::optional<engine::Color> color) {
        auto* popup =
            engine::Instantiate("Templates/UI/ScorePopup", hud->GetTransform())->GetComponent<ScoreVisualOnUI>();
        popup->Spawn(12, Vector3(300, 500, 0), type, offset, color);
        return popup;
    };
    const engine::Color yellow{1.0f, 0.92f, 0.016f, 1.0f};
    ScoreVisualOnUI* pass = spawn(ScoreVisualOnUI::Type::Pass, Vector3(0, 120, 0), yellow);
    ScoreVisualOnUI* miss = spawn(ScoreVisualOnUI::Type::NearMiss, std::nullopt, std::nullopt);
    ScoreVisualOnUI* plain = spawn(ScoreVisualOnUI::Type::Pass, std::nullopt, std::nullopt);

    // The spot's 500 plus the offset's 120.
    EXPECT_NEAR(pass->GetTransform()->Position().y, 620.0f, 1e-3f) << "the fan-out offset is added";
    EXPECT_NEAR(miss->GetTransform()->Position().x, 300.0f, 1e-3f);
    EXPECT_EQ(pass->text->text()->GetText(), "+12");
    EXPECT_EQ(pass->text->text()->GetColor(), yellow);
    EXPECT_EQ(pass->subtitle->text()->GetText(), "");
    EXPECT_EQ(miss->subtitle->text()->GetText(), "Near miss");
    EXPECT_EQ(miss->text->text()->GetColor(), miss->nearMissColor);
    EXPECT_EQ(miss->subtitle->text()->GetColor(), miss->nearMissColor);
    EXPECT_NE(plain->text->text()->GetColor(), yellow);

    // The number moves by its offset with the tweens' default ease (out-quad: three quarters of the
    // way at half its life) and keeps its colour to the end.
    engine::Ref<ScoreVisualOnUI> floating(plain);
    engine::Transform* label = plain->text->GetTransform();
    const Vector3 start = label->LocalPosition();
    const engine::Color colour = plain->text->text()->GetColor();
    const double halfLife = plain->life * 0.5;
    // Seconds advances by whole frames and may run past the half life, so the progress is worked
    // out from the time that really passed.
    const double begun = engine::Time::TimeSinceStart();
    Seconds(halfLife);
    const float t = static_cast<float>((engine::Time::TimeSinceStart() - begun) / plain->life);
    // The out-quad curve: at t = 0.5 it gives 1 - 0.25 = 0.75. The tolerance of 4 units below
    // allows for a small difference in when the movement began.
    const float eased = 1.0f - (1.0f - t) * (1.0f - t);
    EXPECT_NEAR(label->LocalPosition().y - start.y, plain->offset.y * eased, 4.0f);
    EXPECT_NEAR(label->LocalPosition().x - start.x, plain->offset.x * eased, 4.0f);
    // This brings the pop-up to about 0.9 of its life, where it must still be there in full
    // colour; the later 0.2 takes it to 1.1, past its end.
    Seconds(plain->life * 0.4);
    ASSERT_TRUE(floating);
    EXPECT_EQ(plain->text->text()->GetColor(), colour) << "no fade";
    Seconds(plain->life * 0.2);
    EXPECT_FALSE(floating) << "gone once it has floated";

    engine::Ref<ScoreVisualOnUI> hidden(spawn(ScoreVisualOnUI::Type::Pass, std::nullopt, std::nullopt));
    // No frame is run before the check: hiding the screen must remove the pop-up at once, as its
    // animation would not go on while hidden.
    hud->GetGameObject()->SetActive(false);
    EXPECT_FALSE(hidden) << "a pop-up whose screen is hidden goes away";
}

TEST_F(HudTest, EmojiBubbleFollowsItsCarAndGoesWithIt)
{
    auto resources = EmojiResources::Instance();
    ASSERT_NE(resources, nullptr);
    // Each kind needs at least one emoji with a loadable sprite, or a bubble of that kind would
    // have nothing to show.
    for (EmojiType type : {EmojiType::Crash, EmojiType::Consecutive, EmojiType::NearMiss}) {
        const Emoji* emoji = resources->GetAnEmoji(type);
        ASSERT_NE(emoji, nullptr) << static_cast<int>(type);
        EXPECT_NE(emoji->sprite(), nullptr);
    }

    auto* car = engine::GameObject::Create("Car")->AddComponent<Car>();
    // Away from the origin on both axes, so a bubble that never moved to its car would fail the
    // checks on x and z.
    car->GetTransform()->SetPosition(Vector3(4, 0, 2));
    auto* bubble = engine::Instantiate("Templates/UI/EmojiBubble")->GetComponent<EmojiBubble>();
    bubble->Show(car, EmojiType::NearMiss);
    Frames(1);
    EXPECT_NE(bubble->emo->GetSprite(), nullptr);
    EXPECT_NEAR(bubble->GetTransform()->Position().x, 4.0f, 1e-3f);
    EXPECT_NEAR(bubble->GetTransform()->Position().z, 2.0f, 1e-3f);
    EXPECT_GT(bubble->GetTransform()->Position().y, 0.5f) << "above the car";

    // Taken before the car is destroyed: the bubble removes itself, and the plain pointer must not
    // be used after that.
    engine::Ref<EmojiBubble> handle(bubble);
    engine::Object::Destroy(car->GetGameObject());
    Frames(1);
    EXPECT_FALSE(handle) << "disappears in the frame its car goes";
}

} // namespace
