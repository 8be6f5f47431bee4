// What a run earns and what the coins buy: the won screen's reward paid once per level won and
// never on a tool run, the best score per level and its badge, the garage's purchases and choice
// kept with the progress, and the lead car following the choice.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Random.h"
#include "engine/prefs/Prefs.h"
#include "engine/resources/Instantiate.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/session/GameController.h"
#include "game/session/GamePrefs.h"
#include "game/session/Garage.h"
#include "game/session/Level.h"
#include "game/session/LevelPopulator.h"
#include "game/session/LevelReward.h"
#include "game/ui/GameLostUI.h"
#include "game/ui/GameUI.h"
#include "game/ui/GameWonUI.h"
#include "game/ui/GarageUI.h"
#include "game/ui/UIController.h"
#include "game/vehicles/Car.h"
#include "game/world/LevelRoot.h"
#include "tests/game/UiTestSupport.h"
#include "tests/services/AdsTestSupport.h"
#include "tests/support/TestSupport.h"

namespace {

// Fixture for runs that are set up by hand: a dormant controller and level root stand behind real
// screens built from their templates under one canvas. A case calls Win, Lose or StartRun, then
// reads the stored progress and the labels. The same objects serve each run of a case, so whatever
// one run leaves on them is there when the next begins, unless StartRun sets it again.
class RewardsTest : public adstest::AdsTest {
protected:
    RewardsTest()
    {
        StartScripted();
        game = uitest::Dormant<GameController>("GameController");
        root = uitest::Dormant<LevelRoot>("LevelRoot");
        auto* canvas = engine::RectTransform::Create("UI");
        canvas->GetGameObject()->AddComponent<engine::Canvas>();
        hud = engine::Instantiate("Templates/UI/HUD", canvas->GetTransform())->GetComponent<GameUI>();
        won = engine::Instantiate("Templates/UI/WonScreen", canvas->GetTransform())->GetComponent<GameWonUI>();
        lost = engine::Instantiate("Templates/UI/LostScreen", canvas->GetTransform())->GetComponent<GameLostUI>();
        garage = engine::Instantiate("Templates/UI/Garage", canvas->GetTransform())->GetComponent<GarageUI>();
        // Both end screens start hidden, so that a case which finds the won screen shown knows
        // that its own win brought it up.
        won->GetGameObject()->SetActive(false);
        lost->GetGameObject()->SetActive(false);
        ui = canvas->GetGameObject()->AddComponent<UIController>();
        Frames(1);
    }
    // The run's own progress is held statically and outlives the fixture. Dropping it here, rather
    // than at the end of a case, also covers a case that leaves early on a failed ASSERT.
    ~RewardsTest() override { GamePrefs::ForgetRunProgress(); }

    /// A run of `levelIndex` that ends won with `score`, up to the won screen.
    void Win(int levelIndex, int score)
    {
        // The score goes in after the start and before WinGame, so the win is judged on this
        // value. The 0.6 seconds then let the won screen come up, since callers check it straight
        // after. They are short enough that the coin counter and the new best badge are still at
        // the start of their motion.
        StartRun(levelIndex);
        game->score = score;
        game->WinGame();
        Seconds(0.6);
    }

    // The lost counterpart of Win. It runs no time afterwards, because its callers read the stored
    // best score only, and that is written by the time LoseGame returns.
    void Lose(int levelIndex, int score)
    {
        StartRun(levelIndex);
        game->score = score;
        game->LoseGame(GameController::LoseType::CrashEnemy);
    }

    // Puts the controller into Playing on the shared root without building a level; only
    // levelIndex tells one run from another.
    void StartRun(int levelIndex)
    {
        root->levelIndex = levelIndex;
        game->activeRoot = root;
        game->gameState = GameController::State::Playing;
        // The controller is reused, so the reward of the run before is wiped; otherwise it would
        // still be there when this run ends.
        game->wonReward = LevelReward{};
        ui->OnGameStart();
        hud->OnGameStart();
    }

    std::string Shown(Corvid::TextSetter* label) const { return label->text()->GetText(); }

    // Plain pointers to objects that belong to the scene; the fixture frees none of them.
    GameController* game = nullptr;
    LevelRoot* root = nullptr;
    GameUI* hud = nullptr;
    GameWonUI* won = nullptr;
    GameLostUI* lost = nullptr;
    GarageUI* garage = nullptr;
    UIController* ui = nullptr;
};

// With level 1 as the last one finished, level 2 is new: 120 + 500 = 620. Winning it again adds
// nothing, and level 3 then gives 620 + 500 = 1120.
TEST_F(RewardsTest, TheWonScreenPaysItsRewardOncePerLevelWonAndCountsUpToIt)
{
    GamePrefs::SetCoin(120);
    GamePrefs::SetLastFinishedLevel(1);
    Win(2, 40);
    ASSERT_TRUE(won->IsShown());
    EXPECT_EQ(Shown(won->coinAdd.Get()), "+500");
    EXPECT_EQ(GamePrefs::Coin(), 620) << "paid as the screen shows it";
    EXPECT_EQ(won->coinCorner->TargetCoin(), 620);
    // The balance is already 620 here while the counter is still near 120; the bound of 200 leaves
    // room for the counting that has begun within Win's wait.
    EXPECT_LT(won->coinCorner->DisplayCoin(), 200.0f) << "the counter starts from the old balance";
    Seconds(2.0);
    EXPECT_FLOAT_EQ(won->coinCorner->DisplayCoin(), 620.0f) << "and counts up to the new one";

    // Hiding and showing the screen within one run tells apart a reward tied to the run from one
    // paid by each Show.
    won->Hide();
    won->Show();
    EXPECT_EQ(GamePrefs::Coin(), 620) << "a screen shown again pays nothing more";
    EXPECT_FLOAT_EQ(won->coinCorner->DisplayCoin(), 620.0f);

    // The score of 45 beats the 40 from before, so this also shows that the reward depends on the
    // level being new and not on a better score.
    Win(2, 45);
    EXPECT_EQ(GamePrefs::Coin(), 620) << "a level won before pays nothing";
    Win(3, 45);
    EXPECT_EQ(GamePrefs::Coin(), 1120) << "the next level pays again";
}

TEST_F(RewardsTest, AToolRunEarnsAndStoresNothing)
{
    GamePrefs::SetCoin(120);
    // Called after SetCoin, so the run starts from a balance of 120, and any change from that
    // number is something the run earned.
    GamePrefs::KeepProgressForThisRun();
    Win(0, 40);
    ASSERT_TRUE(won->IsShown());
    EXPECT_EQ(GamePrefs::Coin(), 120);
    EXPECT_EQ(GamePrefs::BestScore(0), 0);
    EXPECT_FALSE(won->newBest->ActiveSelf());
    // A lost run normally stores its score too, as the case on beaten bests shows, so this path
    // needs a check of its own.
    Lose(1, 70);
    EXPECT_EQ(GamePrefs::BestScore(1), 0);
}

// The sums: 1400 + 500 for the win = 1900, less 1500 for model 1 = 400. Once the run's progress is
// forgotten the balance reads 1400 again.
TEST_F(RewardsTest, AShoppingToolRunEarnsAndBuysInMemoryAndStoresNothing)
{
    GamePrefs::SetCoin(1400);
    GamePrefs::KeepProgressForThisRun();
    LevelReward::EarnWithoutStoring(true);
    Garage::LeadForThisRun(Garage::SurpriseMe); // as a replay starts
    Win(0, 40);
    // Switched off before the first ASSERT below: the switch is static, and a case that stopped
    // early would otherwise leave it on for the cases after it.
    LevelReward::EarnWithoutStoring(false);
    EXPECT_EQ(GamePrefs::Coin(), 1900) << "the win pays into the run's own progress";
    ASSERT_TRUE(GarageUI::Open());
    // Cards are numbered one ahead of models, because card 0 is the surprise me choice: card 2
    // offers model 1.
    garage->ShowCard(2);
    garage->OnActionPressed();
    EXPECT_TRUE(Garage::IsOwned(1));
    EXPECT_EQ(Garage::Chosen(), 1) << "the model bought during the run leads, over the run's starting one";
    EXPECT_EQ(GamePrefs::Coin(), 400);
    garage->OnClosePressed();

    // The lead and the progress are two separate overrides. Both have to go before the checks
    // below read what the store itself holds.
    Garage::ForgetLeadForThisRun();
    GamePrefs::ForgetRunProgress();
    EXPECT_EQ(GamePrefs::Coin(), 1400) << "the store kept its balance";
    EXPECT_FALSE(Garage::IsOwned(1)) << "and its garage";
    EXPECT_EQ(Garage::Chosen(), Garage::SurpriseMe);
    // Read past Garage, straight from the store. The fallback is 1 as well, so the check holds
    // whether the key was never written or still holds only the starting value.
    EXPECT_EQ(engine::Prefs::GetInt(Garage::GARAGE_OWNED, 1), 1);
}

// The best of level 4 goes from 30, left by a loss, to 55 by a win, and stays 55 after a win with
// 50. The badge and the best score text exclude each other: the first for a new best, the second
// for a win below it.
TEST_F(RewardsTest, ABeatenBestIsStoredAndTheWonScreenSaysSo)
{
    Lose(4, 30);
    EXPECT_EQ(GamePrefs::BestScore(4), 30) << "a lost run leaves a score to beat";
    StartRun(4);
    EXPECT_TRUE(hud->bestScore->GetGameObject()->ActiveSelf());
    EXPECT_EQ(Shown(hud->bestScore.Get()), "BEST 30") << "by the level bar before the first tap";
    StartRun(5);
    EXPECT_FALSE(hud->bestScore->GetGameObject()->ActiveSelf()) << "no best before the level was played";

    Win(4, 55);
    EXPECT_EQ(GamePrefs::BestScore(4), 55);
    ASSERT_TRUE(won->newBest->ActiveSelf());
    // The badge is active but scaled to zero, so ActiveSelf alone does not tell that it can be
    // seen; the scale has to be read as well.
    EXPECT_FLOAT_EQ(won->newBest->GetTransform()->LocalScale().x, 0.0f) << "the badge waits for the screen's entrance";
    Seconds(1.0);
    EXPECT_GT(won->newBest->GetTransform()->LocalScale().x, 0.9f) << "then stamps in";
    EXPECT_FALSE(won->bestText->GetGameObject()->ActiveSelf());

    Win(4, 50);
    EXPECT_EQ(GamePrefs::BestScore(4), 55) << "a lower score keeps the best";
    Seconds(1.0);
    EXPECT_FALSE(won->newBest->ActiveSelf());
    EXPECT_TRUE(won->bestText->GetGameObject()->ActiveSelf());
    EXPECT_EQ(Shown(won->bestText.Get()), "BEST 55");
}

TEST_F(RewardsTest, SpendingNeverLeavesANegativeBalance)
{
    struct Case {
        int balance;
        int spend;
        int left;
    };
    // A spend that the balance cannot cover is refused whole, not cut down to what is there: 3 - 5
    // leaves 3, not 0. Spending the exact balance is allowed, and a negative amount is ignored
    // rather than added.
    const Case cases[] = {{3, 5, 3}, {5, 5, 0}, {9, 5, 4}, {5, -1, 5}, {0, 0, 0}, {0, 1, 0}};
    for (const Case& c : cases) {
        GamePrefs::SetCoin(c.balance);
        GamePrefs::SpendCoin(c.spend);
        EXPECT_EQ(GamePrefs::Coin(), c.left) << c.balance << " - " << c.spend;
    }
}

TEST_F(RewardsTest, TheGarageSellsEachModelOnceForItsRisingPrice)
{
    // Later checks build on this count: model 6 is the first index past the end, which is why
    // Buy(6) must answer NoSuchModel.
    ASSERT_EQ(Garage::ModelCount(), 6);
    EXPECT_TRUE(Garage::IsOwned(0)) << "the first model is everyone's";
    EXPECT_EQ(Garage::Price(0), 0);
    for (int model = 1; model < Garage::ModelCount(); ++model) {
        // Strictly rising from a price of 0 for the first model, so no later model can be free.
        EXPECT_GT(Garage::Price(model), Garage::Price(model - 1)) << model;
        EXPECT_FALSE(Garage::IsOwned(model)) << model;
    }
    EXPECT_EQ(Garage::Chosen(), Garage::SurpriseMe) << "the default";

    const int price = Garage::Price(2);
    // One coin short is the closest refusal. The balance, the ownership and the choice must all be
    // as before.
    GamePrefs::SetCoin(price - 1);
    EXPECT_EQ(Garage::Buy(2), Garage::BuyResult::TooFewCoins);
    EXPECT_EQ(GamePrefs::Coin(), price - 1);
    EXPECT_FALSE(Garage::IsOwned(2));
    EXPECT_FALSE(Garage::Use(2)) << "a model not owned cannot be used";
    EXPECT_EQ(Garage::Chosen(), Garage::SurpriseMe);

    // The 7 coins on top show that exactly the price is taken, and give the second Buy a balance
    // that must not move.
    GamePrefs::SetCoin(price + 7);
    EXPECT_EQ(Garage::Buy(2), Garage::BuyResult::Bought);
    EXPECT_EQ(GamePrefs::Coin(), 7);
    EXPECT_TRUE(Garage::IsOwned(2));
    EXPECT_EQ(Garage::Buy(2), Garage::BuyResult::AlreadyOwned);
    EXPECT_EQ(GamePrefs::Coin(), 7) << "bought once";
    EXPECT_EQ(Garage::Buy(-1), Garage::BuyResult::NoSuchModel);
    EXPECT_EQ(Garage::Buy(6), Garage::BuyResult::NoSuchModel);

    EXPECT_TRUE(Garage::Use(2));
    EXPECT_EQ(Garage::Chosen(), 2);
    // Surprise me is no model and needs no ownership, so Use accepts it at any time.
    EXPECT_TRUE(Garage::Use(Garage::SurpriseMe));
    EXPECT_EQ(Garage::Chosen(), Garage::SurpriseMe);

    EXPECT_TRUE(LogSink().Contains("Buy Car"));
    EXPECT_TRUE(LogSink().Contains("Choose Car"));
}

TEST_F(RewardsTest, OwnedAndChosenModelsSurviveARestartAndADamagedStoreAsTheProgressDoes)
{
    // The coins cover exactly these two purchases. Model 2 between them stays unbought, so a
    // restored garage that owns too much would be noticed.
    GamePrefs::SetCoin(Garage::Price(1) + Garage::Price(3));
    ASSERT_EQ(Garage::Buy(1), Garage::BuyResult::Bought);
    ASSERT_EQ(Garage::Buy(3), Garage::BuyResult::Bought);
    ASSERT_TRUE(Garage::Use(3));
    GamePrefs::SetLastFinishedLevel(6);

    engine::Prefs::Close(); // the app ends; the next start opens the store again
    EXPECT_TRUE(Garage::IsOwned(1));
    EXPECT_TRUE(Garage::IsOwned(3));
    EXPECT_FALSE(Garage::IsOwned(2));
    EXPECT_EQ(Garage::Chosen(), 3);
    EXPECT_EQ(GamePrefs::LastFinishedLevel(), 6);

    // Values the player edited: out of range, of the wrong type, a choice of a model not owned.
    engine::Prefs::SetInt(Garage::GARAGE_OWNED, -1);
    EXPECT_TRUE(Garage::IsOwned(5)) << "every bit set owns every model on offer";
    engine::Prefs::SetInt(Garage::GARAGE_OWNED, 0);
    EXPECT_TRUE(Garage::IsOwned(0)) << "the first model stays owned";
    // The stored choice is still 3 from before the restart; it is the ownership that has gone. The
    // choice is therefore checked against ownership when it is read, not only when Use sets it.
    EXPECT_EQ(Garage::Chosen(), Garage::SurpriseMe) << "a choice of a model not owned reads as surprise me";
    engine::Prefs::SetString(Garage::GARAGE_CHOSEN, "lots");
    EXPECT_EQ(Garage::Chosen(), Garage::SurpriseMe);
    engine::Prefs::SetInt(Garage::GARAGE_CHOSEN, 99);
    EXPECT_EQ(Garage::Chosen(), Garage::SurpriseMe);
    // Best scores are kept one key per level: the prefix followed by the level index as text.
    engine::Prefs::SetInt(GamePrefs::BEST_SCORE + std::string("3"), -40);
    EXPECT_EQ(GamePrefs::BestScore(3), 0);

    // A store that cannot be read is set aside and the game starts afresh, garage and progress alike.
    engine::Prefs::Close();
    {
        // The stream has a block of its own so that it is flushed and closed before the next read
        // opens the store. The bytes come from a fixed formula (7, 138, 13 and so on), so each run
        // meets the same damage.
        std::ofstream out(DataDir() + "/" + engine::Prefs::FileName, std::ios::binary | std::ios::trunc);
        for (int i = 0; i < 4096; ++i) out.put(static_cast<char>((i * 131 + 7) & 0xff));
    }
    EXPECT_EQ(GamePrefs::LastFinishedLevel(), -1);
    EXPECT_EQ(Garage::Chosen(), Garage::SurpriseMe);
    EXPECT_TRUE(Garage::IsOwned(0));
    EXPECT_FALSE(Garage::IsOwned(3));
    bool keptAside = false;
    // rfind with position 0 tests for a prefix, so whatever follows ".corrupt" in the name is
    // accepted.
    for (const auto& entry : std::filesystem::directory_iterator(DataDir()))
        keptAside |= entry.path().filename().string().rfind(std::string(engine::Prefs::FileName) + ".corrupt", 0) == 0;
    EXPECT_TRUE(keptAside) << "the damaged store is kept for a look";
}

// Returns the names of a convoy of five, lead car first. The generator is seeded on each call, so
// two calls with one seed differ only by what changed in the garage between them. The names are
// copied out before the cars are destroyed.
std::vector<std::string> ConvoyModels(uint64_t seed)
{
    engine::Random::InitState(seed);
    Level level;
    level.carCount = 5;
    auto* parent = engine::GameObject::Create("Cars")->GetTransform();
    std::vector<std::string> names;
    for (const engine::Ref<Car>& car : LevelPopulator::CreateCars(&level, parent, true))
        names.push_back(car->GetGameObject()->Name());
    engine::Object::Destroy(parent->GetGameObject());
    return names;
}

TEST_F(RewardsTest, TheChosenModelLeadsTheConvoyAndTheRestStaysAsItWas)
{
    for (uint64_t seed : {1u, 7u, 42u}) {
        const std::vector<std::string> asDrawn = ConvoyModels(seed);
        ASSERT_EQ(asDrawn.size(), 5u);
        // Drawing twice without a choice proves that the seed alone decides the convoy; without
        // that, the comparison further down would mean nothing.
        EXPECT_EQ(ConvoyModels(seed), asDrawn) << "surprise me draws as the rules do";

        GamePrefs::SetCoin(Garage::Price(5));
        ASSERT_EQ(Garage::Buy(5), Garage::BuyResult::Bought);
        ASSERT_TRUE(Garage::Use(5));
        const std::vector<std::string> led = ConvoyModels(seed);
        ASSERT_EQ(led.size(), 5u);
        EXPECT_EQ(led[0], Garage::ModelName(5)) << "seed " << seed;
        // A chosen lead must not shift the random sequence: cars 1 to 4 have to match the baseline
        // name for name.
        EXPECT_EQ(std::vector<std::string>(led.begin() + 1, led.end()),
                  std::vector<std::string>(asDrawn.begin() + 1, asDrawn.end()))
            << "the cars behind the lead are the ones drawn without a choice, seed " << seed;
        // Both steps are needed before the next seed: its baseline has to be drawn without a
        // choice, and Buy(5) must answer Bought again rather than AlreadyOwned.
        Garage::Use(Garage::SurpriseMe);
        engine::Prefs::DeleteKey(Garage::GARAGE_OWNED);
    }
}

TEST_F(RewardsTest, TheGarageOpensOnTheCardInUseAndBuysWhatItShows)
{
    StartRun(1);
    ASSERT_TRUE(GarageUI::Open());
    EXPECT_TRUE(garage->IsOpen());
    EXPECT_EQ(garage->Card(), 0) << "surprise me, the default";
    EXPECT_EQ(Shown(garage->actionLabel.Get()), "IN USE");
    garage->OnNextPressed();
    garage->OnNextPressed();
    EXPECT_EQ(Shown(garage->modelName.Get()), "SEDAN");
    GamePrefs::SetCoin(100);
    // Shown again because the balance was changed behind the garage's back; the label is then
    // worked out from the new one. With a price of 1500 and 100 coins it reads NEED 1400, and
    // pressing the button changes nothing.
    garage->ShowCard(2);
    EXPECT_EQ(Shown(garage->actionLabel.Get()), "NEED " + std::to_string(Garage::Price(1) - 100));
    garage->OnActionPressed();
    EXPECT_FALSE(Garage::IsOwned(1));
    EXPECT_EQ(GamePrefs::Coin(), 100);

    GamePrefs::SetCoin(Garage::Price(1));
    garage->ShowCard(2);
    EXPECT_EQ(Shown(garage->actionLabel.Get()), "BUY");
    garage->OnActionPressed();
    EXPECT_TRUE(Garage::IsOwned(1));
    EXPECT_EQ(Garage::Chosen(), 1) << "a model bought is put to use";
    EXPECT_EQ(Shown(garage->actionLabel.Get()), "IN USE");
    EXPECT_EQ(GamePrefs::Coin(), 0);

    game->gameState = GameController::State::Ended; // no level to build again behind it
    EXPECT_TRUE(GarageUI::Back()) << "the back key closes it";
    EXPECT_FALSE(garage->IsOpen());
    // With nothing open the call answers false, so its result tells whether the key closed
    // anything.
    EXPECT_FALSE(GarageUI::Back());
}

} // namespace

namespace {

// Uses the controller's own Play instead of StartRun, because closing the garage has to build the
// level anew, which the fixture's dormant root would not show. Card 4 stands for model 3.
TEST_F(RewardsTest, ANewLeadCarChosenBeforeTheFirstTapLeadsTheConvoyAtOnce)
{
    game->Play(2);
    ASSERT_TRUE(game->activeRoot);
    ui->OnGameStart();
    hud->OnGameStart();
    ASSERT_TRUE(hud->BeforeFirstTap());
    GamePrefs::SetCoin(Garage::Price(3));
    ASSERT_TRUE(GarageUI::Open());
    garage->ShowCard(4);
    garage->OnActionPressed();
    ASSERT_EQ(Garage::Chosen(), 3);
    // Held by a weak reference: a new root may well take the old one's address.
    const engine::Ref<LevelRoot> before = game->activeRoot;
    garage->OnClosePressed();
    ASSERT_TRUE(game->activeRoot);
    EXPECT_FALSE(before) << "the level starts again in place";
    EXPECT_EQ(game->activeRoot->levelIndex, 2);
    ASSERT_FALSE(game->activeRoot->cars.empty());
    EXPECT_EQ(game->activeRoot->cars[0]->GetGameObject()->Name(), Garage::ModelName(3));

    // Opened and closed without a change, the run goes on as it was.
    const engine::Ref<LevelRoot> kept = game->activeRoot;
    ASSERT_TRUE(GarageUI::Open());
    garage->OnClosePressed();
    EXPECT_TRUE(kept) << "the run goes on";
    // Being alive does not prove that the old root is still the one in play, so the identity is
    // compared too.
    EXPECT_EQ(game->activeRoot.Get(), kept.Get());
}

} // namespace
