/*
 * Pins down the order, bookkeeping and failure behaviour of the event dispatcher. Listen registers
 * a probe for a key, Fire dispatches and returns the names of the probes called, and the tests
 * compare that list with the expected order. Listeners live in a table shared by every dispatcher
 * of the same instantiation, and constructing a dispatcher empties it, so each test starts clean
 * with the fixture's new bus.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/log/Log.h"
#include "framework/events/EventType.h"
#include "framework/events/PriorityEventDispatcher.h"

namespace {

using Tandem::EventType;
// An instantiation of its own, so these tests never reset the application bus's table.
using Bus = PriorityEventDispatcher<EventType, int, Tandem::EventTypeComparer>;
using Calls = std::vector<std::string>;

// A listener that writes its name to a shared list. Handlers are bound to its address, so a probe
// must not move or be destroyed while an event can still reach it.
struct Probe {
    std::string name;
    Calls* calls;
    Bus* bus;
    std::function<void(Probe&, EventType)> action; // what the handler does after recording the call

    void OnEvent(EventType key, const int& data)
    {
        // Data of 0 leaves no suffix, which keeps the usual expectations short. A 7 sent with
        // XpChanged to "xp" is recorded as "xp:7(xp)".
        calls->push_back(name + (data ? ":" + std::to_string(data) : "") + (key == EventType::XpChanged ? "(xp)" : ""));
        if (action) action(*this, key);
    }
    void OnOther(EventType, const int&) { calls->push_back(name + ".other"); }
    Bus::Handler Handler() { return Bus::Handler::Bind<&Probe::OnEvent>(this); }
};

class PriorityEventDispatcherTest : public ::testing::Test {
protected:
    Probe& Listen(const std::string& name, int priority, EventType key = EventType::GoldChanged)
    {
        // Held by pointer, so that the bound address and the returned reference stay valid when
        // the vector grows.
        probes.push_back(std::make_unique<Probe>(Probe{name, &calls, &bus, nullptr}));
        bus.AddListener(key, probes.back()->Handler(), priority);
        return *probes.back();
    }
    Calls Fire(EventType key = EventType::GoldChanged, int data = 0)
    {
        // Clearing first makes the result cover this dispatch alone, including any nested in it.
        calls.clear();
        bus.Dispatch(key, data);
        return calls;
    }

    // Declared before the bus, so capture is already running when the bus is constructed and ends
    // after it is gone.
    engine::ScopedLogCapture log;
    Bus bus;
    Calls calls;
    std::vector<std::unique_ptr<Probe>> probes;
};

TEST_F(PriorityEventDispatcherTest, CallsByPriorityWithTheTieRule)
{
    // In these cases a lower priority runs first and a newcomer goes before its equals. The
    // exception is a newcomer that ties with the highest priority while lower ones exist: the
    // second 20 after 10 and 20 goes last.
    struct Case {
        const char* name;
        std::vector<int> priorities; // registered as A, B, C, D
        Calls order;
    } cases[] = {
        {"all at 0: last registered first", {0, 0, 0}, {"C", "B", "A"}},
        {"10 before 20", {20, 10}, {"B", "A"}},
        {"another 20 goes after the existing 20", {10, 20, 20}, {"A", "B", "C"}},
        {"another 10 goes before the existing 10", {10, 20, 10}, {"C", "A", "B"}},
        {"a 3 among 1, 3, 5 goes before the existing 3", {1, 3, 5, 3}, {"A", "D", "B", "C"}},
    };
    for (const auto& c : cases) {
        // Probes of earlier cases stay in the vector, but without this call they would also stay
        // registered and be called again.
        bus.RemoveAllListeners();
        for (std::size_t i = 0; i < c.priorities.size(); ++i) Listen(std::string(1, char('A' + i)), c.priorities[i]);
        EXPECT_EQ(Fire(), c.order) << c.name;
    }
}

TEST_F(PriorityEventDispatcherTest, PassesKeyAndDataToListenersOfThatKeyOnly)
{
    Listen("gold", 0);
    Listen("xp", 0, EventType::XpChanged);
    EXPECT_EQ(Fire(EventType::XpChanged, 7), Calls{"xp:7(xp)"});
    EXPECT_EQ(Fire(EventType::LevelChanged), Calls{});
    EXPECT_EQ(log->Entries().size(), 0u) << "an event nobody listens to is silent";
}

TEST_F(PriorityEventDispatcherTest, DuplicateRegistrationWarnsAndKeepsTheFirstPriority)
{
    Probe& a = Listen("A", 1);
    Listen("B", 5);
    // Had the 10 been applied, A would now run after B at 5.
    bus.AddListener(EventType::GoldChanged, a.Handler(), 10);
    EXPECT_EQ(Fire(), (Calls{"A", "B"}));

    auto entries = log->Entries();
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].level, engine::LogLevel::Warning);
    const std::string& text = entries[0].message;
    // Finding the text at position 0 makes this a prefix check. The receiver's address differs
    // from run to run, so below only its leading 0x is matched.
    EXPECT_EQ(text.rfind("PriorityEventDispatcher::AddListener : (GoldChanged, ", 0), 0u) << text;
    EXPECT_NE(text.find("Probe::OnEvent on 0x"), std::string::npos) << text;
    EXPECT_TRUE(text.ends_with(") already added")) << text;

    // Same receiver with another member, or the same member on another receiver, is a new handler.
    bus.AddListener(EventType::GoldChanged, Bus::Handler::Bind<&Probe::OnOther>(&a), 0);
    // Duplicates are judged per key, so the same handler may also listen to another event without
    // a warning.
    bus.AddListener(EventType::XpChanged, a.Handler(), 0);
    EXPECT_EQ(log->Entries().size(), 1u);
    EXPECT_EQ(Fire(), (Calls{"A.other", "A", "B"}));
}

TEST_F(PriorityEventDispatcherTest, RemoveListenerKeepsTheKeyAndIgnoresStrangers)
{
    Probe& a = Listen("A", 0);
    Probe& b = Listen("B", 0);
    bus.RemoveListener(EventType::GoldChanged, a.Handler());
    EXPECT_EQ(Fire(), Calls{"B"});

    bus.RemoveListener(EventType::GoldChanged, a.Handler()); // no longer there
    bus.RemoveListener(EventType::XpChanged, b.Handler());   // key never used
    bus.RemoveListener(EventType::GoldChanged, b.Handler());
    EXPECT_EQ(Fire(), Calls{});
    // Removing the last listener leaves the key with an empty list, while a failed removal for an
    // unused key does not create one.
    ASSERT_TRUE(Bus::NameToEvent().contains(EventType::GoldChanged));
    EXPECT_EQ(Bus::NameToEvent().at(EventType::GoldChanged).Count(), 0);
    EXPECT_FALSE(Bus::NameToEvent().contains(EventType::XpChanged));
    EXPECT_EQ(log->Entries().size(), 0u);
}

TEST_F(PriorityEventDispatcherTest, ChangesDuringDispatchApplyFromTheNextOne)
{
    // Called in the order A, B, C (priorities 1, 2, 3).
    Probe& a = Listen("A", 1);
    Probe& b = Listen("B", 2);
    Probe& c = Listen("C", 3);
    Probe late{"late", &calls, &bus, nullptr};
    // Changes the registrations from inside the first handler, while B and C are still waiting for
    // their turn. The action then clears itself so that the second dispatch doesn't repeat it.
    a.action = [&](Probe& self, EventType key) {
        self.bus->RemoveListener(key, c.Handler());
        self.bus->AddListener(key, late.Handler(), 0);
        self.action = nullptr;
    };
    EXPECT_EQ(Fire(), (Calls{"A", "B", "C"})) << "removed C still called, added listener not yet";
    // At priority 0 the late probe now comes before A.
    EXPECT_EQ(Fire(), (Calls{"late", "A", "B"}));
    (void)b;
}

TEST_F(PriorityEventDispatcherTest, NestedDispatchRunsToItsEndFirst)
{
    Probe& a = Listen("A", 1);
    Listen("B", 2);
    Listen("X", 0, EventType::XpChanged);
    int depth = 0;
    a.action = [&](Probe& self, EventType key) {
        // Lets only the first GoldChanged call of A start nested dispatches; without the depth
        // count A would call itself without end.
        if (key != EventType::GoldChanged || depth++ > 0) return;
        self.bus->Dispatch(EventType::XpChanged, 0);
        self.bus->Dispatch(EventType::GoldChanged, 0); // the same event, once more
    };
    // The outer dispatch calls A, which runs X and then a full inner round of A and B. Only then
    // does the outer round go on to its own B.
    EXPECT_EQ(Fire(), (Calls{"A", "X(xp)", "A", "B", "B"}));
}

TEST_F(PriorityEventDispatcherTest, PausedDropsEventsForGood)
{
    Listen("A", 0);
    bus.SetPaused(true);
    EXPECT_TRUE(bus.Paused());
    EXPECT_EQ(Fire(), Calls{});
    bus.SetPaused(false);
    EXPECT_EQ(calls, Calls{}) << "nothing replayed on resume";
    EXPECT_EQ(Fire(), Calls{"A"});
}

TEST_F(PriorityEventDispatcherTest, ThrowingHandlerEndsTheDispatchAndReachesTheCaller)
{
    Probe& a = Listen("A", 1);
    Listen("B", 2);
    a.action = [](Probe& self, EventType) {
        // Cleared before the throw, so the second dispatch can run through to B.
        self.action = nullptr;
        throw std::runtime_error("listener failed");
    };
    calls.clear();
    EXPECT_THROW(bus.Dispatch(EventType::GoldChanged, 0), std::runtime_error);
    EXPECT_EQ(calls, Calls{"A"});
    EXPECT_EQ(Fire(), (Calls{"A", "B"})) << "registrations unchanged by the failure";
}

TEST_F(PriorityEventDispatcherTest, TableIsSharedPerInstantiationAndResetByEachConstructor)
{
    Listen("A", 0);
    // Constructing this object is what empties the table; nothing is called on it before the
    // check.
    Bus second;
    EXPECT_EQ(Fire(), Calls{}) << "a new dispatcher drops what the first registered";

    Listen("B", 0);
    calls.clear();
    second.Dispatch(EventType::GoldChanged, 0);
    EXPECT_EQ(calls, Calls{"B"}) << "both objects read the one table";

    // Another instantiation keeps its own table.
    using TextBus = PriorityEventDispatcher<EventType, std::string, Tandem::EventTypeComparer>;
    struct Sink {
        int n = 0;
        void On(EventType, const std::string&) { ++n; }
    } sink;
    TextBus text;
    text.AddListener(EventType::OpenGate, TextBus::Handler::Bind<&Sink::On>(&sink), 0);
    // Resets the table of its own instantiation only, so the text listener registered just before
    // must survive.
    Bus third;
    text.Dispatch(EventType::OpenGate, "x");
    EXPECT_EQ(sink.n, 1);
}

TEST_F(PriorityEventDispatcherTest, RemoveAllListenersEmptiesEveryKey)
{
    Listen("A", 0);
    Listen("X", 0, EventType::XpChanged);
    bus.RemoveAllListeners();
    // Here the keys go too, unlike RemoveListener, which keeps an emptied key.
    EXPECT_TRUE(Bus::NameToEvent().empty());
    EXPECT_EQ(Fire(), Calls{});
    EXPECT_EQ(Fire(EventType::XpChanged), Calls{});
}

TEST(PriorityEventDispatcherListener, OrderedByPriorityEqualByHandler)
{
    struct R {
        void On(EventType, const int&) {}
    } r1, r2;
    using L = Bus::Listener;
    // Equality looks only at the handler and ordering only at the priority, so two listeners can
    // compare as 0 and still not be equal.
    L a(Bus::Handler::Bind<&R::On>(&r1), 5);
    L sameHandler(Bus::Handler::Bind<&R::On>(&r1), -3);
    L other(Bus::Handler::Bind<&R::On>(&r2), 5);
    EXPECT_TRUE(a.Equals(sameHandler));
    EXPECT_FALSE(a.Equals(other));
    EXPECT_EQ(a.CompareTo(other), 0);
    EXPECT_GT(a.CompareTo(sameHandler), 0);
    EXPECT_LT(sameHandler.CompareTo(a), 0);
    // Subtracting these priorities would overflow an int and could give the wrong sign, so the
    // comparison must not be a plain difference.
    EXPECT_EQ(L(Bus::Handler(), INT32_MIN).CompareTo(L(Bus::Handler(), INT32_MAX)), -1) << "no overflow";
    EXPECT_EQ(sameHandler.ToString(), "[Listener: Priority=-3]");
    sameHandler.SetPriority(8);
    EXPECT_EQ(sameHandler.Priority(), 8);
}

} // namespace
