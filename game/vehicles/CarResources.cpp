/*
 * Draws vehicle templates at random from the loaded lists. The player-car draws filter first and
 * then pick once from what is left, so no redraw is needed and an empty remainder gives an empty
 * reference.
 */
#include "game/vehicles/CarResources.h"

#include <algorithm>

#include "engine/math/Random.h"
#include "engine/reflect/Reflect.h"
#include "engine/resources/Resources.h"
#include "game/vehicles/Car.h"
#include "game/vehicles/EnemyCar.h"
#include "game/vehicles/EnemyTrain.h"

REFLECT_TYPE(CarResources)
{
    type.Field("cars", &CarResources::cars)
        .Field("enemyCars", &CarResources::enemyCars)
        .Field("train", &CarResources::train);
}

std::shared_ptr<CarResources> CarResources::Instance() { return engine::Resources::Load<CarResources>(AssetName); }

namespace {

bool Enabled(const engine::TemplateRef<Car>& ref)
{
    if (!ref) return false;
    const Car* prototype = ref.Prototype();
    // A template without a readable prototype counts as enabled.
    return !prototype || !prototype->tempDisable;
}

template <typename T> engine::TemplateRef<T> Pick(const std::vector<engine::TemplateRef<T>>& list)
{
    if (list.empty()) return {};
    // The upper end has to be exclusive: three entries need an index of 0, 1 or 2.
    return list[static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(list.size())))];
}

} // namespace

engine::TemplateRef<Car> CarResources::GetRandomCar() const
{
    std::vector<engine::TemplateRef<Car>> enabled;
    // Repeated entries are kept, so a car listed twice is twice as likely.
    std::copy_if(cars.begin(), cars.end(), std::back_inserter(enabled), Enabled);
    return Pick(enabled);
}

engine::TemplateRef<Car> CarResources::GetRandomCarExcept(const std::vector<engine::TemplateRef<Car>>& except) const
{
    std::vector<engine::TemplateRef<Car>> left;
    for (const auto& car : cars) {
        if (!Enabled(car)) continue;
        if (std::find(except.begin(), except.end(), car) != except.end()) continue;
        // Repeats are dropped here, which gives each remaining template the same chance.
        if (std::find(left.begin(), left.end(), car) != left.end()) continue;
        left.push_back(car);
    }
    return Pick(left);
}

engine::TemplateRef<EnemyCar> CarResources::GetRandomEnemy() const { return Pick(enemyCars); }
