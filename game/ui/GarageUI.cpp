/*
 * Runs a carousel of car models on three turntables, whose pictures feed the middle, left and
 * right images. Open builds the tables once, starts filming, remembers the choice in force and
 * shows its card. ShowCard loads the three tables and ends in Refresh, which redraws the labels,
 * marks, sprites and dots from Garage and GamePrefs. Update turns and photographs the tables on
 * unscaled time. Close stops the filming and compares the choice with the remembered one to decide
 * whether the level restarts.
 */
#include "game/ui/GarageUI.h"

#include <algorithm>
#include <cctype>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Color.h"
#include "engine/reflect/Reflect.h"
#include "engine/time/Time.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "game/session/GameController.h"
#include "game/session/GamePrefs.h"
#include "game/session/Garage.h"
#include "game/ui/GameSounds.h"
#include "game/ui/GameUI.h"

REFLECT_TYPE(GarageUI, engine::Component)
{
    type.Field("view", &GarageUI::view)
        .Field("leftView", &GarageUI::leftView)
        .Field("rightView", &GarageUI::rightView)
        .Field("panel", &GarageUI::panel)
        .Field("modelName", &GarageUI::modelName)
        .Field("status", &GarageUI::status)
        .Field("actionLabel", &GarageUI::actionLabel)
        .Field("actionFace", &GarageUI::actionFace)
        .Field("actionButton", &GarageUI::actionButton)
        .Field("coins", &GarageUI::coins)
        .Field("lockMark", &GarageUI::lockMark)
        .Field("surpriseMark", &GarageUI::surpriseMark)
        .Field("statusCoin", &GarageUI::statusCoin)
        .Field("dots", &GarageUI::dots)
        .Field("turnSpeed", &GarageUI::turnSpeed)
        .Method("OnPrevPressed", &GarageUI::OnPrevPressed)
        .Method("OnNextPressed", &GarageUI::OnNextPressed)
        .Method("OnActionPressed", &GarageUI::OnActionPressed)
        .Method("OnClosePressed", &GarageUI::OnClosePressed);
}

namespace {

// The middle card is filmed large; the side cards share the picture size, drawn smaller.
constexpr int PictureWidth = 512;
constexpr int PictureHeight = 384;
// How long the surprise card stays on one model before Update moves it to the next.
constexpr float SurpriseSeconds = 0.9f;

// Faces of the action button: Buy for a model the balance covers, Use for an owned one not in use,
// Idle when it is in use already or costs too much.
const engine::Color Buy(0.16f, 0.55f, 0.95f, 1.0f);
const engine::Color Use(0.22f, 0.79f, 0.35f, 1.0f);
const engine::Color Idle(0.55f, 0.58f, 0.64f, 1.0f);

// A remainder in C++ keeps the sign of its left side, so count is added and the remainder taken
// again: with 5 cards, -1 becomes (-1 + 5) % 5 = 4, and 5 becomes 0. A count of zero gives 0
// instead of a division by zero.
int Wrap(int index, int count) { return count > 0 ? (index % count + count) % count : 0; }

} // namespace

void GarageUI::Awake()
{
    // The garage sits closed until asked for.
    GetGameObject()->SetActive(false);
}

void GarageUI::OnDestroy()
{
    // This also reaches tables that were never built, when the garage was never opened.
    for (Turntable& table : tables) table.Destroy();
}

bool GarageUI::Open()
{
    GarageUI* garage = Current();
    if (!garage) return false;
    // The tables are built on the first opening and kept; closing only stops their filming.
    if (!garage->built) {
        for (int i = 0; i < static_cast<int>(garage->tables.size()); ++i)
            garage->tables[static_cast<std::size_t>(i)].Build(garage->GetGameObject()->GetScene(), i, PictureWidth,
                                                              PictureHeight);
        garage->built = true;
    }
    // Chosen uses the numbering of ModelOf, with -1 for the surprise card, so adding one gives the
    // card: model 2 opens on card 3. Close needs the value from before any press.
    garage->chosenWhenOpened = Garage::Chosen();
    garage->GetGameObject()->SetActive(true);
    garage->Film(true);
    garage->ShowCard(garage->chosenWhenOpened + 1);
    if (engine::Transform* t = garage->panel.Get()) {
        // It rises into place, as the dialogs do.
        engine::Tweens::KillTarget(t);
        // An opening tween cut short would leave the scale anywhere, so the rise starts from a
        // fixed one.
        t->SetLocalScale(engine::Vector3(0.85f, 0.85f, 1.0f));
        engine::Tweens::Scale(t, 1.0f, 0.25f).SetEase(engine::Ease::OutBack).SetUnscaled();
    }
    return true;
}

bool GarageUI::Back()
{
    GarageUI* garage = Current();
    // False leaves the back press for the caller to spend elsewhere.
    if (!garage || !garage->IsOpen()) return false;
    garage->OnClosePressed();
    return true;
}

bool GarageUI::IsOpen() const { return GetGameObject()->ActiveSelf(); }

int GarageUI::CardCount() const { return 1 + Garage::ModelCount(); }

void GarageUI::ShowCard(int index)
{
    card = Wrap(index, CardCount());
    // The clock starts over so that a surprise card just reached shows its model for the full
    // time.
    surpriseClock = 0.0f;
    const int count = CardCount();
    // The order is middle, left, right, the same in which Refresh hands out the sprites. With 4
    // models there are 5 cards, so card 0 has card 4 on its left and card 1 on its right.
    const std::array<int, 3> cards{card, Wrap(card - 1, count), Wrap(card + 1, count)};
    for (std::size_t i = 0; i < tables.size(); ++i) {
        // A side table holding the surprise card also shows surpriseModel, but stays on it,
        // because Update advances the middle table alone.
        const int model = ModelOf(cards[i]);
        // "Surprise me" turns through the models; its first is the one the rules lead with most.
        tables[i].Show(Garage::ModelCar(model < 0 ? surpriseModel : model), 35.0f);
    }
    Refresh();
}

void GarageUI::Refresh()
{
    const int model = ModelOf(card);
    const int chosen = Garage::Chosen();
    const int balance = GamePrefs::Coin();
    if (coins) coins->Set(balance);
    const bool surprise = model < 0;
    // The surprise card counts as owned at price 0, which hides the lock and the coin. Testing it
    // first also keeps its -1 from reaching IsOwned and Price as a model index.
    const bool owned = surprise || Garage::IsOwned(model);
    const int price = surprise ? 0 : Garage::Price(model);
    std::string name = surprise ? std::string("SURPRISE ME") : Garage::ModelName(model);
    std::transform(name.begin(), name.end(), name.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    if (modelName) modelName->Set(name);
    if (status) {
        if (surprise)
            status->Set(std::string("A NEW LEAD CAR EACH LEVEL"));
        else if (owned)
            status->Set(std::string("OWNED"));
        else
            status->Set(price);
    }
    if (statusCoin) statusCoin->SetActive(!owned);
    if (lockMark) lockMark->SetActive(!owned);
    if (surpriseMark) surpriseMark->SetActive(surprise);
    // This holds for the surprise card too, where both sides are -1.
    const bool inUse = model == chosen;
    // Short of coins, the button says how many are missing.
    const std::string label = inUse              ? "IN USE"
                              : owned            ? "USE"
                              : balance >= price ? "BUY"
                                                 : "NEED " + std::to_string(price - balance);
    if (actionLabel) actionLabel->Set(label);
    // At price 500 and balance 320 the label reads NEED 180 and the face is Idle. The button still
    // takes the press; OnActionPressed then shakes it.
    if (actionFace) actionFace->SetColor(inUse || (!owned && balance < price) ? Idle : owned ? Use : Buy);
    // The side cards sit back; the middle one is the one the button acts on.
    if (view) view->SetSprite(tables[0].Sprite());
    if (leftView) leftView->SetSprite(tables[1].Sprite());
    if (rightView) rightView->SetSprite(tables[2].Sprite());
    // Child i stands for card i, so the row needs its dots in card order. A child without an Image
    // is passed over.
    if (engine::Transform* row = dots.Get())
        for (int i = 0; i < row->ChildCount(); ++i)
            if (auto* dot = row->GetChild(i)->GetGameObject()->GetComponent<engine::Image>())
                dot->SetColor(i == card ? engine::Color(1.0f, 1.0f, 1.0f, 1.0f)
                                        : engine::Color(1.0f, 1.0f, 1.0f, 0.35f));
}

void GarageUI::Film(bool on)
{
    for (Turntable& table : tables) table.SetFilming(on);
}

void GarageUI::Update()
{
    // Unscaled time keeps the models turning while the game's time scale is zero.
    const float dt = engine::Time::UnscaledDeltaTime();
    for (Turntable& table : tables) table.Turn(turnSpeed * dt);
    // The card in the middle is read back every frame, the ones at the sides every few.
    ++frame;
    // The left table is read on frames 1, 5, 9 and the right one on 2, 6, 10, so the two side
    // pictures never fall on the same frame.
    for (std::size_t i = 0; i < tables.size(); ++i)
        if (i == 0 || frame % 4 == static_cast<int>(i)) tables[i].TakePicture();
    // Below this point the middle card is the surprise one and there is at least one model to
    // show.
    if (ModelOf(card) >= 0 || Garage::ModelCount() == 0) return;
    surpriseClock += dt;
    if (surpriseClock < SurpriseSeconds) return;
    // Any time past the limit is dropped, so a long frame advances one model and does not skip
    // several.
    surpriseClock = 0.0f;
    surpriseModel = Wrap(surpriseModel + 1, Garage::ModelCount());
    // The card itself has not changed, so its name, status and button stay right without a
    // Refresh.
    tables[0].Show(Garage::ModelCar(surpriseModel), 35.0f);
}

void GarageUI::OnPrevPressed()
{
    GameSounds::Play("click");
    ShowCard(card - 1);
}

void GarageUI::OnNextPressed()
{
    GameSounds::Play("click");
    ShowCard(card + 1);
}

void GarageUI::OnActionPressed()
{
    const int model = ModelOf(card);
    if (model >= 0 && !Garage::IsOwned(model)) {
        // Any result but Bought leaves the choice, the card and the HUD as they were.
        if (Garage::Buy(model) != Garage::BuyResult::Bought) {
            // Too few coins: the button shakes its head.
            GameSounds::Play("click");
            if (actionButton) {
                engine::Transform* t = actionButton->GetTransform();
                // The running shake is finished first, so the button is back in its resting place
                // before the new one starts. Otherwise quick presses could shift it a little each
                // time.
                engine::Tweens::Complete(engine::TweenId(t));
                engine::Tweens::PunchPosition(t, engine::Vector3(24.0f, 0.0f, 0.0f), 0.35f, 8, 1.0f)
                    .SetId(engine::TweenId(t))
                    .SetUnscaled();
            }
            return;
        }
        GameSounds::Play("buy");
        // Bought is as good as chosen: that is what the player bought it for.
        Garage::Use(model);
    } else if (model != Garage::Chosen()) {
        // Reached by an owned model or the surprise card, for which Use receives -1.
        GameSounds::Play("click");
        Garage::Use(model);
    } else {
        // The card is in use already, so the press makes no sound and changes nothing.
        return;
    }
    // The HUD keeps a coin display of its own, apart from the one Refresh sets here.
    if (GameUI* hud = GameUI::Current()) hud->RefreshCoins();
    Refresh();
}

void GarageUI::OnClosePressed()
{
    GameSounds::Play("click");
    Close();
}

void GarageUI::Close()
{
    Film(false);
    GetGameObject()->SetActive(false);
    // Changed before the first tap: the convoy waiting at the start takes the new lead car at once.
    if (Garage::Chosen() == chosenWhenOpened) return;
    GameController* game = GameController::Current();
    GameUI* hud = GameUI::Current();
    // The restart is limited to a level in play whose HUD is up and still waiting for the first
    // tap. Closing over another screen, or after that tap, leaves the level alone.
    if (game && hud && hud->IsShown() && hud->BeforeFirstTap() && game->gameState == GameController::State::Playing)
        game->Play(PlayType::RestartInPlace);
}
