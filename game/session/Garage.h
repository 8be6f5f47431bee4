#pragma once
#include <string>

#include "engine/resources/TemplateRef.h"

class Car;

/// The lead car's models the player buys with coins and chooses for the front of every convoy:
/// the player cars of CarResources in their order, priced by GlobalConfig's `garagePrices`. The
/// first model is owned from the start; "surprise me" (the default) leaves the front car to the
/// convoy's own pick. What is owned and chosen is stored with the progress, and read back
/// defensively: the store is the player's to edit.
class Garage {
public:
    /// Bit i set: model i is owned (bit 0 always reads as set).
    static constexpr const char* GARAGE_OWNED = "GARAGE_OWNED";
    /// The chosen model's index, or SurpriseMe.
    static constexpr const char* GARAGE_CHOSEN = "GARAGE_CHOSEN";
    static constexpr int SurpriseMe = -1;
    /// The stored ownership has one bit a model.
    static constexpr int MaxModels = 31;

    enum class BuyResult { Bought, AlreadyOwned, TooFewCoins, NoSuchModel };

    /// Models on offer: those with both a car and a price.
    static int ModelCount();
    /// The model's price; −1 when there is no such model.
    static int Price(int model);
    /// The model's name ("Sedan"); empty when there is no such model.
    static std::string ModelName(int model);
    /// The model's car template; none when there is no such model.
    static engine::TemplateRef<Car> ModelCar(int model);
    static bool IsOwned(int model);
    /// SurpriseMe, or an owned model.
    static int Chosen();

    /// Spends the price through GamePrefs::SpendCoin and stores the model as owned; changes nothing
    /// unless the model exists, is not owned yet and the balance covers it.
    static BuyResult Buy(int model);
    /// Chooses an owned model or SurpriseMe; false (nothing changed) for anything else.
    static bool Use(int model);

    /// A replay's lead car: chosen for this run as recorded, owned or not, and nothing stored.
    static void LeadForThisRun(int model);
    /// Back to the stored choice (tests).
    static void ForgetLeadForThisRun();

    /// The front car's template as chosen; none for "surprise me".
    static engine::TemplateRef<Car> ChosenLeadCar();
};
