/*
 * Checks prototypes, the objects that TemplateRef builds from a template so that its values can be
 * read without making an instance. They must read as the template is written, stay out of updates,
 * searches, drawing and physics, and refuse to be destroyed. The last test follows their lifetime,
 * which depends on both the engine and the template. Prototypes are handed out as const, hence the
 * const_cast where a test needs to attack or watch one.
 */
#include <gtest/gtest.h>

#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Screen.h"
#include "engine/resources/Instantiate.h"
#include "engine/resources/Resources.h"
#include "tests/engine/reflect_test_types.h"

using namespace engine;
using namespace reflecttest;

namespace {

class ResourcesPrototype : public FixtureTest {
protected:
    // The type argument decides what Prototype returns: a component on the root, or the root
    // object itself for GameObject.
    template <typename T> static TemplateRef<T> Load(const std::string& name)
    {
        return TemplateRef<T>(Resources::LoadTemplate(name));
    }
};

TEST_F(ResourcesPrototype, ReadsAsTheTemplateIsWritten)
{
    auto ref = Load<Car>("Templates/Car");
    const Car* car = ref.Prototype();
    ASSERT_NE(car, nullptr);
    EXPECT_FLOAT_EQ(car->speed, 4.5f);
    EXPECT_FLOAT_EQ(car->grip.max, 0.9f);
    EXPECT_EQ(car->config, Resources::Load<TestConfig>("Configs/AllTypes"));

    // References point inside the prototype itself.
    const GameObject* root = ref.PrototypeObject();
    EXPECT_EQ(car->GetGameObject(), root);
    EXPECT_EQ(root->Name(), "Car");
    EXPECT_EQ(root->GetTransform()->LocalScale(), Vector3(2, 2, 2));
    ASSERT_EQ(root->GetTransform()->ChildCount(), 4);
    ASSERT_EQ(car->wheels.size(), 2u);
    EXPECT_EQ(car->wheels[1]->GetTransform()->Parent(), root->GetTransform());
    EXPECT_FLOAT_EQ(car->wheels[1]->radius, 0.6f);
    EXPECT_EQ(car->front->car.Get(), car);

    // Active flags read as written, so ordinary lookups work on it; the instance inside is built.
    EXPECT_TRUE(root->ActiveInHierarchy());
    EXPECT_FALSE(car->wheels[1]->GetGameObject()->ActiveSelf());
    // There are three wheels, but the inactive one is skipped by this lookup.
    EXPECT_EQ(root->GetComponentsInChildren<Wheel>().size(), 2u) << "the front wheel and the spare";
    const GameObject* spare = root->GetTransform()->GetChild(3)->GetGameObject();
    EXPECT_EQ(spare->Name(), "Spare");
    EXPECT_FLOAT_EQ(spare->GetComponent<Wheel>()->radius, 0.3f);

    // Built once: every reference to the template shares it.
    EXPECT_EQ(Load<Car>("Templates/Car").Prototype(), car);
    EXPECT_EQ(Load<GameObject>("Templates/Car").Prototype(), root);
    EXPECT_EQ(TemplateRef<Car>().Prototype(), nullptr);
    EXPECT_FALSE(car->refsReadyInAwake) << "Awake never ran";
}

TEST_F(ResourcesPrototype, NothingWakesFindsDrawsOrHitsIt)
{
    RenderSystem::UseHeadless();
    Screen::SetSize(720, 1280);
    // This is the one ordinary object in the engine, which explains the count of 1 further down.
    GameObject::Create("Camera")->AddComponent<Camera>();

    auto ref = Load<Lifecycle>("Templates/Piece");
    const Lifecycle* piece = ref.Prototype();
    ASSERT_NE(piece, nullptr);
    EXPECT_EQ(piece->level, 7);
    // Gives Awake, Start and Update several chances to run before the counters are read.
    Frames(3);
    const Lifecycle* marker =
        piece->GetGameObject()->GetTransform()->GetChild(0)->GetGameObject()->GetComponent<Lifecycle>();
    for (const Lifecycle* l : {piece, marker}) {
        // One sum covers four counters: a single call of any of them makes it nonzero.
        EXPECT_EQ(l->awakes + l->enables + l->starts + l->updates, 0);
        // Both count as active and enabled, so being switched off is not what keeps them from
        // waking.
        EXPECT_TRUE(l->IsActiveAndEnabled());
    }

    EXPECT_EQ(engine->FindObjectOfType<Lifecycle>(true), nullptr);
    EXPECT_EQ(GameObject::Find("Piece"), nullptr);
    EXPECT_EQ(engine->AllGameObjects().size(), 1u) << "the camera only";
    // The prototype has a scene, but one that is not loaded.
    EXPECT_FALSE(piece->GetGameObject()->GetScene()->IsLoaded());

    // An instance in front of the camera is drawn and hit; the prototype at the same place is not.
    RaycastHit hit;
    // The ray runs from z = -5 along the z axis through the origin, and no instance exists yet, so
    // a hit could only be the prototype.
    EXPECT_FALSE(Physics::Raycast({0, 0, -5}, {0, 0, 1}, hit));
    GameObject* instance = Instantiate(ref.Get());
    // Moves the instance away from the prototype, so that a hit tells the two apart.
    instance->GetTransform()->SetPosition({0, 0, 10});
    Frames(2);
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
    EXPECT_EQ(hit.collider->GetGameObject(), instance);
    EXPECT_FALSE(Physics::Raycast({0, 0, -5}, {0, 0, 1}, 4.0f)) << "nothing at the prototype's place";
    EXPECT_TRUE(instance->GetComponent<MeshRenderer>()->IsVisible());
    EXPECT_FALSE(piece->GetComponent<MeshRenderer>()->IsVisible());
    EXPECT_EQ(instance->GetComponent<Lifecycle>()->awakes, 1);
    // Four Lifecycle components exist by now; the prototype's two are not found.
    EXPECT_EQ(engine->FindObjectsOfType<Lifecycle>().size(), 2u) << "the instance and its marker";
}

TEST_F(ResourcesPrototype, DestroyIsRefused)
{
    auto ref = Load<GameObject>("Templates/Piece");
    auto* root = const_cast<GameObject*>(ref.Prototype());
    Ref<GameObject> watch(root);
    // Tries both ways of destroying, on the root object and on a component. The frame that follows
    // gives a delayed destroy time to happen.
    Object::Destroy(root);
    Object::DestroyImmediate(root->GetComponent<Lifecycle>());
    Frames(1);
    EXPECT_TRUE(watch);
    EXPECT_NE(root->GetComponent<Lifecycle>(), nullptr);
    EXPECT_TRUE(LogSink().Contains(LogLevel::Error, "template prototype"));
}

TEST_F(ResourcesPrototype, FreedWithTheTemplateOrTheEngine)
{
    // `ref` keeps the template alive while the engine is replaced, so only the engine's end can
    // account for the first prototype going.
    auto ref = Load<GameObject>("Templates/Piece");
    Ref<GameObject> first(const_cast<GameObject*>(ref.Prototype()));
    ASSERT_TRUE(first);

    // The engine goes: its prototypes go with it; the next engine builds its own.
    engine.reset();
    EXPECT_FALSE(first);
    EXPECT_EQ(ref.Prototype(), nullptr) << "no engine";
    engine = std::make_unique<Engine>();
    // The same reference builds a fresh prototype in the new engine; nothing has to be loaded
    // again by the caller.
    Ref<GameObject> second(const_cast<GameObject*>(ref.Prototype()));
    ASSERT_TRUE(second);
    EXPECT_EQ(second->GetComponent<Lifecycle>()->level, 7);

    // The template goes (no holder, no cache): its prototype goes too.
    ref = {};
    EXPECT_TRUE(second) << "the cache still holds the template";
    Resources::ClearCache();
    EXPECT_FALSE(second);
}

} // namespace
