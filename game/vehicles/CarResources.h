#pragma once
#include <memory>
#include <vector>

#include "engine/resources/TemplateRef.h"

class Car;
class EnemyCar;
class EnemyTrain;

/// The car templates: the player's cars, the traffic and the train.
class CarResources {
public:
    static constexpr const char* AssetName = "CarResources";

    /// The asset "CarResources", loaded on first use and cached; none when missing.
    static std::shared_ptr<CarResources> Instance();

    std::vector<engine::TemplateRef<Car>> cars;
    std::vector<engine::TemplateRef<EnemyCar>> enemyCars;
    engine::TemplateRef<EnemyTrain> train;

    /// A uniform pick among the enabled player cars; none without one.
    engine::TemplateRef<Car> GetRandomCar() const;
    /// The same among the distinct enabled ones not in `except`; none when none is left.
    engine::TemplateRef<Car> GetRandomCarExcept(const std::vector<engine::TemplateRef<Car>>& except) const;
    /// A uniform pick among the traffic cars; none for an empty list.
    engine::TemplateRef<EnemyCar> GetRandomEnemy() const;
};
