/*
 * Sells the models for the convoy's front car and keeps track of which are owned and which one
 * leads. Callers pass a plain model index, and Exists turns away one outside the offer before a
 * car or price list is indexed. Ownership is a bit mask in one progress number, while a lead set
 * for this run sits in RunLead and comes before the stored choice. LevelPopulator asks
 * ChosenLeadCar, which resolves the index through Chosen and the template through ModelCar.
 */
#include "game/session/Garage.h"

#include <algorithm>
#include <optional>

#include "bridge/config/GlobalConfig.h"
#include "engine/core/GameObject.h"
#include "game/session/GamePrefs.h"
#include "game/vehicles/Car.h"
#include "game/vehicles/CarResources.h"
#include "services/analytics/Analytics.h"

namespace {

std::optional<int>& RunLead()
{
    static std::optional<int> lead;
    return lead;
}

bool Exists(int model) { return model >= 0 && model < Garage::ModelCount(); }

unsigned OwnedBits()
{
    // Only the bits of models on offer count; the first model is everyone's.
    const int count = Garage::ModelCount();
    // Shifting a 32-bit one by 32 is undefined, hence the separate case. With 3 models the mask is
    // 7, so a stored 13 (binary 1101) reads as 5: models 0 and 2.
    const unsigned offered = count >= 32 ? ~0u : (1u << count) - 1u;
    return (static_cast<unsigned>(GamePrefs::ProgressInt(Garage::GARAGE_OWNED, 1)) & offered) | 1u;
}

} // namespace

int Garage::ModelCount()
{
    std::shared_ptr<CarResources> cars = CarResources::Instance();
    if (!cars) return 0;
    const std::size_t prices = GlobalConfig::Values()->garagePrices.size();
    // Six cars with four prices offer four models, so both lists can be indexed by any model that
    // Exists accepts.
    return static_cast<int>(std::min({cars->cars.size(), prices, static_cast<std::size_t>(MaxModels)}));
}

int Garage::Price(int model)
{
    if (!Exists(model)) return -1;
    // The first model is owned from the start, whatever the asset says; no price is below nothing.
    return model == 0 ? 0 : std::max(0, GlobalConfig::Values()->garagePrices[static_cast<std::size_t>(model)]);
}

engine::TemplateRef<Car> Garage::ModelCar(int model)
{
    if (!Exists(model)) return {};
    return CarResources::Instance()->cars[static_cast<std::size_t>(model)];
}

std::string Garage::ModelName(int model)
{
    const engine::TemplateRef<Car> car = ModelCar(model);
    const engine::GameObject* prototype = car.PrototypeObject();
    return prototype ? prototype->Name() : std::string();
}

bool Garage::IsOwned(int model) { return Exists(model) && (OwnedBits() >> model & 1u) != 0; }

void Garage::LeadForThisRun(int model) { RunLead() = Exists(model) ? model : SurpriseMe; }

void Garage::ForgetLeadForThisRun() { RunLead().reset(); }

int Garage::Chosen()
{
    // The run's lead is returned without an ownership test; a stored choice that is not owned
    // falls back to SurpriseMe.
    if (RunLead()) return *RunLead();
    const int chosen = GamePrefs::ProgressInt(GARAGE_CHOSEN, SurpriseMe);
    return IsOwned(chosen) ? chosen : SurpriseMe;
}

Garage::BuyResult Garage::Buy(int model)
{
    if (!Exists(model)) return BuyResult::NoSuchModel;
    if (IsOwned(model)) return BuyResult::AlreadyOwned;
    const int price = Price(model);
    const int before = GamePrefs::Coin();
    GamePrefs::SpendCoin(price);
    // SpendCoin returns nothing and leaves a short balance alone, so the balance tells: 50 coins
    // against a price of 80 stay 50, not -30, and no ownership is stored.
    if (GamePrefs::Coin() != before - price) return BuyResult::TooFewCoins;
    GamePrefs::SetProgressInt(GARAGE_OWNED, static_cast<int>(OwnedBits() | 1u << model));
    const std::string name = ModelName(model);
    Analytics::LogBuyCar(name, price, GamePrefs::Coin());
    Analytics::LogSpendCurrency("Coin", static_cast<float>(price), "Garage", name);
    return BuyResult::Bought;
}

bool Garage::Use(int model)
{
    if (model != SurpriseMe && !IsOwned(model)) return false;
    GamePrefs::SetProgressInt(GARAGE_CHOSEN, model);
    // A replay's lead car gives way to the one chosen during it, as the recording's did.
    if (RunLead()) RunLead() = model;
    // Price gives -1 for SurpriseMe, which is logged as 0.
    Analytics::LogChooseCar(model == SurpriseMe ? "Surprise" : ModelName(model), std::max(0, Price(model)),
                            GamePrefs::Coin());
    return true;
}

engine::TemplateRef<Car> Garage::ChosenLeadCar()
{
    const int chosen = Chosen();
    return chosen == SurpriseMe ? engine::TemplateRef<Car>() : ModelCar(chosen);
}
