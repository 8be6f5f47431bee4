/*
 * Builds object trees from template assets and from live objects, then checks the result node by
 * node. Instantiate is called with an asset path, a loaded template, a typed template field, an
 * object or a component. Several tests go through Templates/Car, whose children are addressed by
 * index: the body at 0, two wheels at 1 and 2, the spare at 3. References inside a tree must end
 * up pointing into the new tree, while assets stay shared. The expected numbers come from the
 * asset files, so an edit there needs a matching edit here.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/resources/Instantiate.h"
#include "engine/resources/Resources.h"
#include "tests/engine/reflect_test_types.h"

using namespace engine;
using namespace reflecttest;

namespace {

class ResourcesTemplate : public FixtureTest {
protected:
    ResourcesTemplate() { parent = GameObject::Create("Parent")->GetTransform(); }
    // Passes the index on unchecked and uses the answer at once, so it must be below the child
    // count.
    static GameObject* Child(GameObject* go, int index) { return go->GetTransform()->GetChild(index)->GetGameObject(); }
    Transform* parent;
};

TEST_F(ResourcesTemplate, BuildsTheTreeUnderTheParent)
{
    // Moves the parent so that local and world positions differ: (1, 2, 3) under a parent at (10,
    // 0, 0) lies at (11, 2, 3).
    parent->SetPosition({10, 0, 0});
    GameObject* root = Instantiate("Templates/Car", parent);
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->GetTransform()->Parent(), parent);
    EXPECT_EQ(root->Name(), "Car");
    EXPECT_EQ(root->Layer(), 8);
    EXPECT_EQ(root->Tag(), "Player");
    EXPECT_EQ(root->GetTransform()->LocalPosition(), Vector3(1, 2, 3));
    EXPECT_EQ(root->GetTransform()->Position(), Vector3(11, 2, 3));
    EXPECT_EQ(root->GetTransform()->LocalRotation(), Quaternion::Euler(0, 90, 0));
    EXPECT_EQ(root->GetTransform()->LocalScale(), Vector3(2, 2, 2));

    ASSERT_EQ(root->GetTransform()->ChildCount(), 4);
    EXPECT_EQ(Child(root, 0)->Name(), "Body");
    EXPECT_EQ(Child(root, 1)->Name(), "Wheel");
    EXPECT_TRUE(Child(root, 1)->ActiveSelf());
    EXPECT_FALSE(Child(root, 2)->ActiveSelf());
    // An inactive child still has its components built, and GetComponent finds them.
    EXPECT_EQ(Child(root, 2)->GetComponent<Wheel>()->radius, 0.6f);
    EXPECT_EQ(Child(root, 0)->GetComponent<Secret>()->Hidden(), 11);

    // An instance of another template, with its own values and the overrides of this one.
    GameObject* spare = Child(root, 3);
    EXPECT_EQ(spare->Name(), "Spare");
    EXPECT_EQ(spare->GetTransform()->LocalPosition(), Vector3(0, 1, -1));
    ASSERT_NE(spare->GetComponent<Wheel>(), nullptr);
    EXPECT_FLOAT_EQ(spare->GetComponent<Wheel>()->radius, 0.3f);

    Car* car = root->GetComponent<Car>();
    ASSERT_NE(car, nullptr);
    EXPECT_FLOAT_EQ(car->speed, 4.5f);
    EXPECT_FLOAT_EQ(car->grip.max, 0.9f);
    EXPECT_TRUE(car->Enabled());
    EXPECT_FALSE(root->GetComponent<Horn>()->Enabled());
    // Equal references, not just equal contents: the instance holds the very asset that Load hands
    // out.
    EXPECT_EQ(car->config, Resources::Load<TestConfig>("Configs/AllTypes"));
    ASSERT_TRUE(car->spare);
    // This `spare` is the template itself, named by its path, and not the child called Spare
    // above.
    EXPECT_EQ(car->spare.Get()->Name(), "Templates/Wheel");
}

TEST_F(ResourcesTemplate, ReferencesPointIntoTheNewInstanceBeforeAwake)
{
    // Two instances from one template, so a reference that leaked from one into the other would
    // show.
    GameObject* first = Instantiate("Templates/Car", parent);
    GameObject* second = Instantiate("Templates/Car", parent);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    for (GameObject* root : {first, second}) {
        Car* car = root->GetComponent<Car>();
        GameObject* body = Child(root, 0);
        Wheel* front = Child(root, 1)->GetComponent<Wheel>();
        Wheel* back = Child(root, 2)->GetComponent<Wheel>();
        EXPECT_TRUE(car->refsReadyInAwake);
        EXPECT_EQ(car->body.Get(), body->GetTransform()); // an object named for a Transform
        EXPECT_EQ(car->bodyObject, body);                 // a component named for its object
        EXPECT_EQ(car->front, front);
        ASSERT_EQ(car->wheels.size(), 2u);
        EXPECT_EQ(car->wheels[0].Get(), front);
        EXPECT_EQ(car->wheels[1].Get(), back); // an object named for one of its components
        EXPECT_EQ(front->car.Get(), car);
        EXPECT_EQ(back->car.Get(), car);
    }
    EXPECT_NE(first->GetComponent<Car>()->front, second->GetComponent<Car>()->front);
}

TEST_F(ResourcesTemplate, OnlyPlainValuesAreReadOnceForEveryInstance)
{
    // A value read once is written into every instance: anything that resolves per instance
    // (references) or per load (assets, templates, bound methods) must be read each time.
    const struct {
        const TypeInfo* type;
        const char* member;
        bool once;
    } cases[] = {
        {TypeOf<Car>(), "speed", true},         {TypeOf<Car>(), "grip", true}, // a struct of numbers
        {TypeOf<Car>(), "Speed", true},                                        // a property with a setter
        {TypeOf<TestConfig>(), "levels", true}, {TypeOf<TestConfig>(), "steps", true},
        {TypeOf<TestConfig>(), "names", true},  {TypeOf<TestConfig>(), "mode", true},
        {TypeOf<Car>(), "body", false},         {TypeOf<Car>(), "front", false},
        {TypeOf<Car>(), "wheels", false},       {TypeOf<Car>(), "config", false},
        {TypeOf<Car>(), "spare", false},        {TypeOf<Car>(), "onCrash", false},
        {TypeOf<TestConfig>(), "other", false}, {TypeOf<Skin>(), "look", false},
        {TypeOf<Skin>(), "looks", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type->Name() + "." + c.member);
        const MemberInfo* member = c.type->FindMember(c.member);
        ASSERT_NE(member, nullptr);
        EXPECT_EQ(member->SameForEveryInstance(), c.once);
    }

    // Each instance gets its own copy of a value read once.
    GameObject* first = Instantiate("Templates/Car", parent);
    ASSERT_NE(first, nullptr);
    // If the instances shared storage, these writes would show in the second one as 0.1 and 9 in
    // place of 0.9 and 4.5.
    first->GetComponent<Car>()->grip.max = 0.1f;
    first->GetComponent<Car>()->speed = 9.0f;
    GameObject* second = Instantiate("Templates/Car", parent);
    ASSERT_NE(second, nullptr);
    EXPECT_FLOAT_EQ(second->GetComponent<Car>()->grip.max, 0.9f);
    EXPECT_FLOAT_EQ(second->GetComponent<Car>()->speed, 4.5f);
}

TEST_F(ResourcesTemplate, EventSlotsCallTheBoundMethods)
{
    GameObject* root = Instantiate("Templates/Car", parent);
    ASSERT_NE(root, nullptr);
    Car* car = root->GetComponent<Car>();
    Horn* horn = root->GetComponent<Horn>();
    ASSERT_EQ(car->onCrash.ListenerCount(), 3u);
    // One call runs all three bindings: the horn honks, the speed goes from 4.5 to 2.5, and the
    // body is switched off.
    car->onCrash.Invoke();
    EXPECT_EQ(horn->honks, 1);
    EXPECT_FLOAT_EQ(car->speed, 2.5f);
    EXPECT_FALSE(Child(root, 0)->ActiveSelf());
    // A bound object that is gone is skipped.
    Object::DestroyImmediate(horn);
    // `horn` dangles from here on, so honks cannot be read again; the check is that the call
    // survives and logs no warning.
    car->onCrash.Invoke();
    EXPECT_EQ(LogSink().Count(LogLevel::Warning), 0u);
}

TEST_F(ResourcesTemplate, PlacedAtAWorldPose)
{
    auto source = Resources::LoadTemplate("Templates/Wheel");
    ASSERT_NE(source, nullptr);
    parent->SetPosition({0, 5, 0});
    // The pose is in world space even with a parent: under one at (0, 5, 0), world (3, 0, 0) means
    // local (3, -5, 0). `source` must stay alive, since only its raw pointer is passed.
    GameObject* wheel = Instantiate(source.get(), Vector3(3, 0, 0), Quaternion::Euler(0, 0, 90), parent);
    ASSERT_NE(wheel, nullptr);
    EXPECT_EQ(wheel->GetTransform()->Parent(), parent);
    EXPECT_EQ(wheel->GetTransform()->Position(), Vector3(3, 0, 0));
    EXPECT_EQ(wheel->GetTransform()->Rotation(), Quaternion::Euler(0, 0, 90));
    // Without a parent the new object becomes a root of the active scene.
    GameObject* atRoot = Instantiate(source.get());
    ASSERT_NE(atRoot, nullptr);
    EXPECT_EQ(atRoot->GetTransform()->Parent(), nullptr);
    EXPECT_EQ(atRoot->GetScene(), engine->Scenes().ActiveScene());
}

TEST_F(ResourcesTemplate, ATemplateFieldInstantiatesAsItsRootComponent)
{
    auto config = Resources::Load<TestConfig>("Configs/AllTypes");
    ASSERT_NE(config, nullptr);
    // The field's type decides what comes back: the typed one gives its Wheel, the plain one below
    // gives the GameObject.
    Wheel* wheel = Instantiate(config->wheelPrefab, parent);
    ASSERT_NE(wheel, nullptr);
    EXPECT_FLOAT_EQ(wheel->radius, 0.3f);
    GameObject* car = Instantiate(config->prefab, parent);
    ASSERT_NE(car, nullptr);
    EXPECT_NE(car->GetComponent<Car>(), nullptr);
}

TEST_F(ResourcesTemplate, AMissingTemplateMakesNothing)
{
    EXPECT_EQ(Instantiate("Templates/Nope", parent), nullptr);
    // The cast picks the Template overload; a bare nullptr would fit several pointer types.
    EXPECT_EQ(Instantiate(static_cast<const Template*>(nullptr), parent), nullptr);
    // Neither call may leave a half-built object under the parent.
    EXPECT_EQ(parent->ChildCount(), 0);
    EXPECT_TRUE(LogSink().Contains(LogLevel::Warning, "asset 'Templates/Nope' not found"));
}

TEST_F(ResourcesTemplate, ClonesCopyRegisteredFieldsAndRemapInnerReferences)
{
    GameObject* original = Instantiate("Templates/Car", parent);
    ASSERT_NE(original, nullptr);
    Car* car = original->GetComponent<Car>();
    // Values that differ from the template's 4.5 and 0.9, so the clone can only have them from the
    // live object.
    car->speed = 9;
    car->grip = {0.1f, 0.2f};
    GameObject* outsider = GameObject::Create("Outsider");
    Wheel* outsideWheel = outsider->AddComponent<Wheel>();
    // This wheel is outside the cloned tree, so there is no counterpart to swap in and the clone
    // must keep pointing at it.
    car->wheels[1] = outsideWheel;
    // A component whose type is not registered cannot be copied: the clone goes without it and a
    // warning is logged, but the rest is still cloned.
    original->AddComponent<Unlisted>();

    Transform* other = GameObject::Create("Other")->GetTransform();
    GameObject* clone = Instantiate(original, other);
    ASSERT_NE(clone, nullptr);
    EXPECT_EQ(clone->GetTransform()->Parent(), other);
    EXPECT_EQ(clone->Name(), "Car");
    EXPECT_EQ(clone->Layer(), 8);
    EXPECT_EQ(clone->GetTransform()->LocalPosition(), Vector3(1, 2, 3));
    ASSERT_EQ(clone->GetTransform()->ChildCount(), 4);
    EXPECT_FALSE(Child(clone, 2)->ActiveSelf());

    Car* copy = clone->GetComponent<Car>();
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy, car);
    EXPECT_FLOAT_EQ(copy->speed, 9);
    EXPECT_FLOAT_EQ(copy->grip.max, 0.2f);
    EXPECT_TRUE(copy->refsReadyInAwake);
    EXPECT_EQ(copy->front, Child(clone, 1)->GetComponent<Wheel>()); // inside the tree: the clone's
    EXPECT_EQ(copy->body.Get(), Child(clone, 0)->GetTransform());
    EXPECT_EQ(copy->wheels[1].Get(), outsideWheel); // outside: kept
    EXPECT_EQ(Child(clone, 1)->GetComponent<Wheel>()->car.Get(), copy);
    EXPECT_EQ(copy->config, car->config);
    EXPECT_FALSE(clone->GetComponent<Horn>()->Enabled());
    EXPECT_EQ(Child(clone, 0)->GetComponent<Secret>()->Hidden(), 11);
    EXPECT_EQ(clone->GetComponent<Unlisted>(), nullptr);
    EXPECT_TRUE(LogSink().Contains(LogLevel::Warning, "unregistered type"));

    // Cloning through a component answers the clone's counterpart.
    Wheel* spare = Child(original, 3)->GetComponent<Wheel>();
    // The object that carries the wheel is cloned with it, under its own name with no suffix, and
    // joins the parent given here.
    Wheel* spareClone = Instantiate(spare, parent);
    ASSERT_NE(spareClone, nullptr);
    EXPECT_NE(spareClone, spare);
    EXPECT_EQ(spareClone->GetGameObject()->Name(), "Spare");
}

} // namespace
