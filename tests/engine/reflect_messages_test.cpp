/*
 * Checks delivery of messages by method name to the components of a game object. Each test starts
 * from one object carrying a Car and a Horn, sends through the reflection registry, and compares
 * the returned number of receivers with the counters the components keep.
 */
#include <gtest/gtest.h>

#include "engine/reflect/Messages.h"
#include "tests/engine/reflect_test_types.h"

using namespace engine;
using namespace reflecttest;

namespace {

class SendMessageTest : public testsupport::EngineTest {
protected:
    SendMessageTest()
    {
        go = GameObject::Create("Car");
        car = go->AddComponent<Car>();
        horn = go->AddComponent<Horn>();
    }
    GameObject* go;
    Car* car;
    Horn* horn;
};

TEST_F(SendMessageTest, EveryComponentWithTheMethodReceivesIt)
{
    EXPECT_EQ(SendMessage(go, "Honk"), 2);
    EXPECT_EQ(car->honks, 1);
    EXPECT_EQ(horn->honks, 1);
    // A method without a parameter ignores the argument.
    EXPECT_EQ(SendMessage(go, "Honk", Value("ignored")), 2);
    EXPECT_EQ(car->honks, 2);
    EXPECT_EQ(LogSink().Count(LogLevel::Warning), 0u);
}

TEST_F(SendMessageTest, OneArgumentIsConvertedToTheParameterType)
{
    EXPECT_EQ(SendMessage(go, "SetSpeed", Value("3.5")), 1);
    EXPECT_FLOAT_EQ(car->speed, 3.5f);
    EXPECT_EQ(SendMessage(go, "SetSpeed", Value(2)), 1);
    EXPECT_FLOAT_EQ(car->speed, 2.0f);
    // Text that is no number counts as not delivered: the result is 0 and the speed stays at 2.
    EXPECT_EQ(SendMessage(go, "SetSpeed", Value("fast")), 0);
    EXPECT_FLOAT_EQ(car->speed, 2.0f);
    EXPECT_TRUE(LogSink().Contains(LogLevel::Warning, "does not convert to float"));
}

TEST_F(SendMessageTest, NoReceiverIsAWarning)
{
    EXPECT_EQ(SendMessage(go, "Fly", Value(1)), 0);
    EXPECT_TRUE(LogSink().Contains(LogLevel::Warning, "SendMessage Fly has no receiver on Car!"));
}

TEST_F(SendMessageTest, DisabledComponentsAndRegisteredBasesReceive)
{
    car->SetEnabled(false);
    Truck* truck = go->AddComponent<Truck>();
    Unlisted* unlisted = go->AddComponent<Unlisted>();
    // Car, though disabled, and Horn answer; the two vehicles have no such method.
    EXPECT_EQ(SendMessage(go, "Honk"), 2);
    EXPECT_EQ(car->honks, 1);
    EXPECT_EQ(SendMessage(go, "Stop"), 2);
    // The method is registered on Vehicle, yet the call is virtual, so Truck's override adds 10;
    // Unlisted has no registration and is reached through its base, adding 1.
    EXPECT_EQ(truck->stops, 10);
    EXPECT_EQ(unlisted->stops, 1);
}

TEST_F(SendMessageTest, ByNameFindsOnlyActiveObjects)
{
    EXPECT_EQ(SendMessageTo("Car", "Honk"), 2);
    go->SetActive(false);
    EXPECT_EQ(SendMessageTo("Car", "Honk"), 0);
    EXPECT_TRUE(LogSink().Contains(LogLevel::Warning, "no active object named Car"));
    // Still 1 from the first send, so the inactive object was not reached.
    EXPECT_EQ(horn->honks, 1);
}

TEST_F(SendMessageTest, DestroyedComponentsAreSkipped)
{
    Object::Destroy(horn);
    EXPECT_EQ(SendMessage(go, "Honk"), 1);
    // The component is skipped from the moment Destroy is called, yet must still be readable here.
    EXPECT_EQ(horn->honks, 0);
}

} // namespace
