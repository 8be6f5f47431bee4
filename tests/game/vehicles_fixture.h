#pragma once
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/app/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/resources/Resources.h"
#include "game/session/Level.h"
#include "game/vehicles/Car.h"
#include "game/vehicles/CarParticles.h"
#include "game/vehicles/EnemyCar.h"
#include "game/vehicles/SpawnConfig.h"
#include "game/world/CombinedPlayPath.h"
#include "game/world/LevelRoot.h"
#include "game/world/MapPiece.h"
#include "game/world/Road.h"
#include "tests/support/TestSupport.h"

namespace vehiclestest {

/// A level built in code: straight pieces end to end along +Z, a convoy of plain box cars, and a
/// private resources folder that a test fills with the assets it needs.
class VehiclesTest : public testsupport::EngineTest {
protected:
    VehiclesTest() : previousResources(engine::Application::ResourcesDirectory())
    {
        resources = DataDir() + "/resources";
        std::filesystem::create_directories(resources + "/Templates");
        engine::Application::SetResourcesDirectory(resources);
        engine::Resources::ClearCache();
        engine::GameObject* levelObject = engine::GameObject::Create("Level");
        root = levelObject->AddComponent<LevelRoot>();
        root->carParent = Child(levelObject, "Cars");
        root->enemyParent = Child(levelObject, "Enemies");
        root->level = std::make_shared<Level>();
        root->level->spawnConfig = std::make_shared<SpawnConfig>();
    }
    ~VehiclesTest() override
    {
        engine::Resources::ClearCache();
        engine::Application::SetResourcesDirectory(previousResources);
    }

    static engine::Transform* Child(engine::GameObject* parent, const std::string& name)
    {
        engine::GameObject* child = engine::GameObject::Create(name);
        child->GetTransform()->SetParent(parent->GetTransform(), false);
        return child->GetTransform();
    }

    /// Writes an asset of the private resources folder ("CarResources", "Templates/Coin").
    void WriteAsset(const std::string& name, const std::string& json) const
    {
        std::ofstream(resources + "/" + name + ".json") << json;
    }

    /// A piece whose road runs `length` units with a point every unit; the stop line at point
    /// `stopLine`, the crossing's end at point `crossingEnd`.
    MapPiece* AddPiece(float length, float stopLine, float crossingEnd, float speed)
    {
        engine::GameObject* object = engine::GameObject::Create("Piece" + std::to_string(root->mapPieces.size()));
        object->GetTransform()->SetParent(root->GetTransform(), false);
        object->GetTransform()->SetPosition({0.0f, 0.0f, nextPieceStart});
        auto* piece = object->AddComponent<MapPiece>();
        engine::Transform* roadTransform = Child(object, "Road");
        auto* road = roadTransform->GetGameObject()->AddComponent<Road>();
        Corvid::PathGroup::Path path;
        for (int z = 0; z <= static_cast<int>(length); ++z) path.points.push_back({0.0f, 0.0f, static_cast<float>(z)});
        road->pathGroup.paths = {path};
        road->stopPathPoint = {stopLine, crossingEnd};
        piece->road = road;
        piece->speed = speed;
        piece->levelRoot = root;
        root->mapPieces.push_back(piece);
        nextPieceStart += length;
        root->combinedPlayPath = std::make_unique<CombinedPlayPath>(root->mapPieces);
        return piece;
    }

    /// A car `length` long (model scale 1) with a dynamic body, appended to the convoy.
    Car* AddCar(float length = 1.0f, bool withParticles = false)
    {
        const int index = static_cast<int>(root->cars.size());
        engine::GameObject* object = engine::GameObject::Create("Car" + std::to_string(index));
        object->GetTransform()->SetParent(root->carParent.Get(), false);
        object->AddComponent<engine::Rigidbody>();
        auto* box = object->AddComponent<engine::BoxCollider>();
        box->SetSize({0.8f, 0.6f, length});
        box->SetCenter({0.0f, 0.4f, 0.0f});
        engine::Transform* model = Child(object, "Model");
        if (withParticles) AddParticles(object);
        auto* car = object->AddComponent<Car>();
        car->model = model->GetGameObject();
        car->bc = box;
        car->baseLength = length;
        car->SetCarIndex(index);
        root->cars.push_back(car);
        return car;
    }

    /// Effects with a waiting aura, on a child of the car.
    static void AddParticles(engine::GameObject* car)
    {
        engine::Transform* fx = Child(car, "Fx");
        auto* particles = fx->GetGameObject()->AddComponent<CarParticles>();
        engine::Transform* aura = Child(fx->GetGameObject(), "Aura");
        particles->waitingAura = aura->GetGameObject()->AddComponent<engine::SpriteRenderer>();
    }

    /// Places every car at the start and starts them, as the level root does.
    void StartCars()
    {
        for (const auto& car : root->cars) car->OnSpawnedInRoot(root);
        for (const auto& car : root->cars) car->StartPlaying();
    }

    /// An enemy car with a kinematic body, its solid collider and its near-miss trigger on children.
    EnemyCar* AddEnemy(engine::Vector3 position, float length = 2.0f)
    {
        engine::GameObject* object = engine::GameObject::Create("Enemy");
        object->GetTransform()->SetPosition(position);
        object->AddComponent<engine::Rigidbody>()->SetIsKinematic(true);
        auto* enemy = object->AddComponent<EnemyCar>();
        engine::Transform* body = Child(object, "Body");
        auto* col = body->GetGameObject()->AddComponent<engine::BoxCollider>();
        col->SetSize({1.0f, 1.0f, length});
        col->SetCenter({0.0f, 0.5f, 0.0f});
        engine::Transform* near = Child(object, "NearMiss");
        auto* nearMiss = near->GetGameObject()->AddComponent<engine::BoxCollider>();
        nearMiss->SetSize({3.0f, 1.0f, length + 2.0f});
        nearMiss->SetIsTrigger(true);
        enemy->rb = object->GetComponent<engine::Rigidbody>();
        enemy->col = col;
        enemy->nearMissCol = nearMiss;
        enemy->model = body->GetGameObject();
        enemy->baseLength = length;
        return enemy;
    }

    static float Front(const Car* car) { return car->roadDistance + car->cachedLength / 2.0f; }
    static float Rear(const Car* car) { return car->roadDistance - car->cachedLength / 2.0f; }

    /// Runs the convoy's own step on every car in convoy order, without physics.
    void Steps(int count)
    {
        for (int i = 0; i < count; ++i)
            for (const auto& car : root->cars)
                if (car && car->GetGameObject()->ActiveInHierarchy()) car->FixedUpdate();
    }

    LevelRoot* root = nullptr;
    std::string resources;

private:
    std::string previousResources;
    float nextPieceStart = 0.0f;
};

} // namespace vehiclestest
