/*
 * Checks that an event listener component subscribes its slot to the event its name spells, and
 * only while it is enabled. MakeListener attaches a component to a fresh object, Registered reads
 * the dispatcher's table for one type, and dispatching then shows which slots run. The dispatcher
 * is a single shared instance, so the fixture empties it before and after each test to keep
 * registrations from leaking into the next one.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "framework/events/EventDispatcher.h"
#include "framework/events/EventListener.h"
#include "tests/support/TestSupport.h"

namespace {

using Tandem::EventType;

class EventListenerTest : public testsupport::EngineTest {
protected:
    EventListenerTest() { EventDispatcher::Instance().RemoveAllListeners(); }
    ~EventListenerTest() override { EventDispatcher::Instance().RemoveAllListeners(); }

    // The name is set before the component is first enabled, as the template loader does.
    EventListener* MakeListener(const std::string& name, int* counter)
    {
        auto component = std::make_unique<EventListener>();
        component->eventName = name;
        component->handler.AddListener([counter] { ++*counter; });
        return static_cast<EventListener*>(
            engine::GameObject::Create("listener")->AddComponentObject(std::move(component)));
    }
    // A type without an entry counts as 0, so a type never registered and one whose list was
    // emptied look the same to the tests.
    static int Registered(EventType type)
    {
        const auto& table = EventDispatcher::NameToEvent();
        auto entry = table.find(type);
        return entry == table.end() ? 0 : entry->second.Count();
    }
    static void DispatchEveryEvent()
    {
        for (int id = 0; id <= 20; ++id) EventDispatcher::Instance().Dispatch(static_cast<EventType>(id), {});
    }
};

TEST_F(EventListenerTest, RegistersOnlyForANameOfAnEvent)
{
    struct Case {
        const char* name;
        EventType resolved;
        bool registers;
    } cases[] = {
        {"Bootstraped", EventType::Bootstraped, true},
        {"AdsAudioFinihs", EventType::AdsAudioFinihs, true},
        {"None", EventType::None, false},
        {"", EventType::None, false},
        {"bootstraped", EventType::None, false},
        {"Bootstrapped", EventType::None, false},
        {"12", EventType::None, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        int calls = 0;
        EventListener* listener = MakeListener(c.name, &calls);
        EXPECT_EQ(listener->eventType, c.resolved);
        EXPECT_EQ(Registered(c.resolved), c.registers ? 1 : 0);

        // All 21 ids are raised, so a count of 1 shows both that the slot's own event arrived and
        // that the other 20 did not.
        DispatchEveryEvent();
        EXPECT_EQ(calls, c.registers ? 1 : 0) << "only its own event reaches the slot";

        // Disabling here also clears the way for the next row, which may resolve to the same type
        // and expects a fresh count.
        listener->SetEnabled(false);
        EXPECT_EQ(Registered(c.resolved), 0);
        DispatchEveryEvent();
        EXPECT_EQ(calls, c.registers ? 1 : 0);
    }
    EXPECT_EQ(LogSink().Entries().size(), 0u);
}

TEST_F(EventListenerTest, ReenablingRegistersAgainAndDestroyingUnregisters)
{
    int calls = 0;
    EventListener* listener = MakeListener("GoldChanged", &calls);
    listener->SetEnabled(false);
    listener->SetEnabled(true);
    EventDispatcher::Instance().Dispatch(EventType::GoldChanged, {});
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(LogSink().Entries().size(), 0u) << "no duplicate warning: disabling removed the first registration";

    engine::Object::Destroy(listener->GetGameObject());
    // The registration is checked only after a frame has run since the Destroy call.
    Frames(1);
    EXPECT_EQ(Registered(EventType::GoldChanged), 0);
    EventDispatcher::Instance().Dispatch(EventType::GoldChanged, {});
    EXPECT_EQ(calls, 1);
}

TEST_F(EventListenerTest, SeveralListenersOfOneEventRunNewestFirst)
{
    std::vector<std::string> order;
    for (const char* name : {"first", "second", "third"}) {
        auto component = std::make_unique<EventListener>();
        component->eventName = "Bootstraped";
        // The name pointer is captured by value because the loop variable changes, while the order
        // vector is shared by reference among all three slots.
        component->handler.AddListener([&order, name] { order.push_back(name); });
        engine::GameObject::Create(name)->AddComponentObject(std::move(component));
    }
    EventDispatcher::Instance().Dispatch(EventType::Bootstraped, {});
    EXPECT_EQ(order, (std::vector<std::string>{"third", "second", "first"}));
}

} // namespace
