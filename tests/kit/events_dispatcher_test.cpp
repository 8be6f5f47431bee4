/*
 * Checks EventDispatcher, which keeps a chain of callbacks per event name and calls them in order
 * on Dispatch. Receiver's methods append their name and the event to the shared calls list, so one
 * comparison shows who was called, how often and in what order. Fire clears that list, dispatches
 * and returns a copy, while Dict shows whether an event still has an entry after removals.
 */
#include <gtest/gtest.h>

#include <any>
#include <stdexcept>
#include <string>
#include <vector>

#include "kit/events/EventDispatcher.h"

namespace {

using Corvid::EventDispatcher;
using Action = EventDispatcher::Action;

std::vector<std::string> calls;

// Listener binds the address of this object, so a Receiver must stay in place for as long as the
// bus may call it or match it for removal.
struct Receiver {
    std::string name;
    EventDispatcher* dispatcher = nullptr;
    void OnEvent(const std::string& evt, const std::any&) { calls.push_back(name + ":" + evt); }
    void OnOther(const std::string& evt, const std::any&) { calls.push_back(name + ".other:" + evt); }
    // Registers OnOther on the very event being dispatched, so the chain grows while it is in use.
    // Each call adds one more.
    void AddsLate(const std::string& evt, const std::any&)
    {
        calls.push_back(name + ":" + evt);
        dispatcher->AddListener(evt, Action::Bind<&Receiver::OnOther>(this));
    }
    void Throws(const std::string&, const std::any&) { throw std::runtime_error("boom"); }
    Action Listener() { return Action::Bind<&Receiver::OnEvent>(this); }
};

class CorvidEventDispatcher : public ::testing::Test {
protected:
    void SetUp() override { calls.clear(); }
    std::vector<std::string> Fire(const std::string& evt)
    {
        calls.clear();
        bus.Dispatch(evt);
        return calls;
    }
    EventDispatcher bus;
    Receiver a{"a", &bus}, b{"b", &bus}, c{"c", &bus};
};

using Calls = std::vector<std::string>;

TEST_F(CorvidEventDispatcher, CallsInAddOrderOncePerAdd)
{
    bus.AddListener("tap", a.Listener());
    bus.AddListener("tap", b.Listener());
    bus.AddListener("tap", a.Listener());
    bus.AddListener("other", c.Listener());
    EXPECT_EQ(Fire("tap"), (Calls{"a:tap", "b:tap", "a:tap"}));
    EXPECT_EQ(Fire("nobody"), Calls{});
}

TEST_F(CorvidEventDispatcher, DispatchPassesTheData)
{
    struct Taker {
        int seen = 0;
        void On(const std::string&, const std::any& data) { seen = std::any_cast<int>(data); }
    } taker;
    bus.AddListener("n", Action::Bind<&Taker::On>(&taker));
    bus.Dispatch("n", 42);
    EXPECT_EQ(taker.seen, 42);
}

TEST_F(CorvidEventDispatcher, RemoveListenerTakesTheMostRecentOccurrence)
{
    bus.AddListener("tap", a.Listener());
    bus.AddListener("tap", b.Listener());
    bus.AddListener("tap", a.Listener());
    // From the chain a, b, a this leaves a, b; taking the first match instead would leave b, a.
    bus.RemoveListener("tap", a.Listener());
    EXPECT_EQ(Fire("tap"), (Calls{"a:tap", "b:tap"}));

    bus.RemoveListener("tap", c.Listener()); // not there: nothing changes
    bus.RemoveListener("absent", a.Listener());
    EXPECT_EQ(Fire("tap"), (Calls{"a:tap", "b:tap"}));

    bus.RemoveListener("tap", a.Listener());
    bus.RemoveListener("tap", b.Listener());
    EXPECT_FALSE(bus.Dict().contains("tap")) << "an emptied chain takes its entry with it";
}

TEST_F(CorvidEventDispatcher, RemoveAllListenersOfOneEventKeepsTheEntry)
{
    bus.AddListener("tap", a.Listener());
    bus.AddListener("tap", Action::Bind<&Receiver::OnOther>(&a));
    bus.AddListener("tap", b.Listener());
    bus.AddListener("hold", a.Listener());
    // Removal goes by receiver, so both OnEvent and OnOther of a leave the chain.
    bus.RemoveAllListeners(&a, "tap");
    EXPECT_EQ(Fire("tap"), Calls{"b:tap"});
    EXPECT_EQ(Fire("hold"), Calls{"a:hold"}) << "other events keep the caller's callbacks";

    bus.RemoveAllListeners(&b, "tap");
    ASSERT_TRUE(bus.Dict().contains("tap"));
    EXPECT_TRUE(bus.Dict().at("tap").empty());
    bus.RemoveAllListeners(&a, "absent");
    EXPECT_FALSE(bus.Dict().contains("absent"));
}

TEST_F(CorvidEventDispatcher, RemoveAllListenersOfEveryEventDropsEmptiedEntries)
{
    bus.AddListener("tap", a.Listener());
    bus.AddListener("hold", a.Listener());
    bus.AddListener("hold", b.Listener());
    bus.AddListener("idle", b.Listener());
    bus.RemoveAllListeners(&b, "idle"); // leaves "idle" with an empty chain
    // This also sweeps out "idle", where a was never registered, because its chain is already
    // empty.
    bus.RemoveAllListeners(&a);
    EXPECT_FALSE(bus.Dict().contains("tap"));
    EXPECT_FALSE(bus.Dict().contains("idle"));
    EXPECT_EQ(Fire("hold"), Calls{"b:hold"});
}

TEST_F(CorvidEventDispatcher, CallbacksAddedDuringDispatchWaitForTheNextOne)
{
    bus.AddListener("tap", Action::Bind<&Receiver::AddsLate>(&a));
    EXPECT_EQ(Fire("tap"), Calls{"a:tap"});
    // The OnOther added in the first round is now called. AddsLate adds a second one during this
    // round, which does not show in the result yet.
    EXPECT_EQ(Fire("tap"), (Calls{"a:tap", "a.other:tap"}));
}

TEST_F(CorvidEventDispatcher, AThrowingCallbackEndsTheDispatch)
{
    bus.AddListener("tap", a.Listener());
    bus.AddListener("tap", Action::Bind<&Receiver::Throws>(&b));
    bus.AddListener("tap", c.Listener());
    calls.clear();
    EXPECT_THROW(bus.Dispatch("tap"), std::runtime_error);
    // c comes after the throwing callback and is not reached, while the call already made to a
    // stands.
    EXPECT_EQ(calls, Calls{"a:tap"});
}

} // namespace
