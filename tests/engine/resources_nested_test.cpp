/*
 * Builds a template nested three deep and checks that overrides, added parts and references land
 * on the right objects. Find turns a built truck into named pointers and ExpectBuiltAsWritten
 * holds the shared expectations, so the same checks run on a live instance and on a prototype. The
 * tests then add what differs between the two: an instance has woken, a prototype has not.
 */
#include <gtest/gtest.h>

#include "engine/resources/Instantiate.h"
#include "engine/resources/Resources.h"
#include "tests/engine/reflect_test_types.h"

using namespace engine;
using namespace reflecttest;

namespace {

// Templates/Nested/Truck holds an instance of Chassis ("chassis"), which holds an instance of Axle
// ("front"); each level overrides, adds to and refers into the one inside it.
class ResourcesNested : public FixtureTest {
protected:
    // Borrowed pointers into one truck, valid only while it lives. A component that was not found
    // is null.
    struct Parts {
        Car* truckCar;
        GameObject* chassis;
        Car* chassisCar;
        GameObject* axle;
        Wheel* hub;
        Horn* axleHorn;
        Horn* addedHorn;
        Wheel* spare;
    };

    static const GameObject* Child(const GameObject* go, int index)
    {
        return go->GetTransform()->GetChild(index)->GetGameObject();
    }

    // Finds parts by child position, so the tree must have the expected shape: the chassis is
    // child 0 of the truck, the axle child 0 of the chassis and the hub child 0 of the axle. The
    // spare is child 2 because added objects follow the template's own two.
    static Parts Find(const GameObject* truck)
    {
        Parts p{};
        p.truckCar = truck->GetComponent<Car>();
        p.chassis = const_cast<GameObject*>(Child(truck, 0));
        p.chassisCar = p.chassis->GetComponent<Car>();
        p.axle = const_cast<GameObject*>(Child(p.chassis, 0));
        p.hub = Child(p.axle, 0)->GetComponent<Wheel>();
        p.axleHorn = p.axle->GetComponent<Horn>();
        p.addedHorn = p.chassis->GetComponent<Horn>();
        p.spare = Child(p.chassis, 2)->GetComponent<Wheel>();
        return p;
    }

    // Returns void because fatal checks require it. They leave only this helper, so the calling
    // test carries on.
    static void ExpectBuiltAsWritten(const GameObject* truck)
    {
        // Find takes child 0 without checking, so the count comes first.
        ASSERT_EQ(truck->GetTransform()->ChildCount(), 1);
        Parts p = Find(truck);
        ASSERT_NE(p.chassisCar, nullptr);
        ASSERT_NE(p.hub, nullptr);
        ASSERT_NE(p.addedHorn, nullptr);
        ASSERT_NE(p.spare, nullptr);

        // Instance keys, then overrides over the inner file's values (the outermost wins).
        EXPECT_EQ(p.chassis->Name(), "Chassis");
        EXPECT_EQ(p.chassis->GetTransform()->LocalPosition(), Vector3(0, 1, 0));
        EXPECT_EQ(p.axle->Name(), "FrontAxle");
        EXPECT_FLOAT_EQ(p.chassisCar->speed, 9.0f);
        EXPECT_FLOAT_EQ(p.hub->radius, 0.4f) << "Axle says 0.2, Chassis 0.25, Truck 0.4";
        // Chassis on its own leaves this horn disabled, so the truck's override is what turns it
        // on.
        EXPECT_TRUE(p.axleHorn->Enabled());
        EXPECT_EQ(p.hub->car.Get(), p.chassisCar) << "Chassis's override refers to its own Car";

        // References into instances, at one and two levels.
        EXPECT_EQ(p.chassisCar->front, p.hub) << "Chassis's own field names front/hub";
        EXPECT_EQ(p.truckCar->front, p.hub);
        // A reference yields what the field holds: `body` gets a Transform, `bodyObject` a whole
        // object.
        EXPECT_EQ(p.truckCar->body.Get(), Child(p.chassis, 1)->GetTransform());
        EXPECT_EQ(p.truckCar->bodyObject, p.chassis);

        // Added parts, after the template's own, and references out of the instance.
        EXPECT_EQ(p.chassis->GetComponents<Horn>().size(), 1u);
        EXPECT_EQ(p.chassis->GetTransform()->ChildCount(), 3);
        EXPECT_EQ(Child(p.chassis, 2)->Name(), "Spare");
        EXPECT_EQ(p.spare->car.Get(), p.chassisCar);
        ASSERT_EQ(p.chassisCar->wheels.size(), 2u);
        EXPECT_EQ(p.chassisCar->wheels[0].Get(), p.hub);
        EXPECT_EQ(p.chassisCar->wheels[1].Get(), p.spare);
    }
};

TEST_F(ResourcesNested, OverridesAdditionsAndReferencesApplyBeforeAnythingWakes)
{
    GameObject* truck = Instantiate("Templates/Nested/Truck");
    ASSERT_NE(truck, nullptr);
    ExpectBuiltAsWritten(truck);
    Parts p = Find(truck);
    EXPECT_TRUE(p.chassisCar->refsReadyInAwake) << "overridden references were set before Awake";
    p.chassisCar->onCrash.Invoke();
    EXPECT_EQ(p.addedHorn->honks, 1) << "an overridden event slot calls an added component";

    // A second instance is separate, and the inner templates are untouched by the overrides.
    GameObject* other = Instantiate("Templates/Nested/Truck");
    EXPECT_NE(Find(other).hub, p.hub);
    EXPECT_EQ(Find(other).hub->car.Get(), Find(other).chassisCar);
    // Built after two trucks, so an override written into the shared inner template would show up
    // here.
    GameObject* chassis = Instantiate("Templates/Nested/Chassis");
    ASSERT_NE(chassis, nullptr);
    EXPECT_FLOAT_EQ(chassis->GetComponent<Car>()->speed, 2.0f);
    EXPECT_EQ(chassis->GetComponents<Horn>().size(), 0u);
    EXPECT_EQ(chassis->GetTransform()->ChildCount(), 2);
    const GameObject* axle = Child(chassis, 0);
    // This is Chassis's own override of Axle's 0.2, without Truck's 0.4.
    EXPECT_FLOAT_EQ(Child(axle, 0)->GetComponent<Wheel>()->radius, 0.25f);
    EXPECT_FALSE(axle->GetComponent<Horn>()->Enabled());
}

TEST_F(ResourcesNested, PrototypesCarryTheOverridesToo)
{
    TemplateRef<Car> truck(Resources::LoadTemplate("Templates/Nested/Truck"));
    ASSERT_NE(truck.Prototype(), nullptr);
    ExpectBuiltAsWritten(truck.PrototypeObject());
    // The references are in place, yet the flag is unset because Awake did not run.
    EXPECT_FALSE(Find(truck.PrototypeObject()).chassisCar->refsReadyInAwake);
}

} // namespace
