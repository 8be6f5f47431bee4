/*
 * Checks that event slots call the methods an asset binds to them, with the right arguments, and
 * that wrong bindings are refused at load time. A sender component owns the slots and a receiver
 * records what it was called with; both are registered by reflection so that JSON can name them.
 * Tests write a template into a temporary resources folder, instantiate it, invoke a slot and read
 * the receiver's counters. The last test binds lambdas in code and needs neither assets nor an
 * engine.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/app/Application.h"
#include "engine/core/EventSlot.h"
#include "engine/reflect/Reflect.h"
#include "engine/resources/Instantiate.h"
#include "engine/resources/Resources.h"
#include "tests/support/TestSupport.h"

using namespace engine;

namespace slottest {

// Declared ahead because the two classes mention each other: the receiver's methods take a sender,
// and the sender's slot passes a receiver.
class SlotSender;

// Stands for a popup controller: slots that pass (container, popup)-like pairs and numbers.
class SlotReceiver : public Component {
public:
    const char* TypeName() const override { return "SlotReceiver"; }
    void Pair(SlotSender* from, SlotReceiver* to)
    {
        pairs++;
        lastFrom = from;
        lastTo = to;
    }
    // Takes one argument where the pair slot passes two, to show that a method may use just the
    // leading ones.
    void First(SlotSender* from) { lastFrom = from, firsts++; }
    // Takes a float while the number slot passes an int, so the binding has to convert.
    void Count(float amount) { total += amount; }
    void Bump() { bumps++; }
    // Has the same parameters as Pair, so it binds without complaint and fails only when called.
    void Throw(SlotSender*, SlotReceiver*) { throw std::runtime_error("listener failed"); }
    int pairs = 0, firsts = 0, bumps = 0;
    float total = 0;
    SlotSender* lastFrom = nullptr;
    SlotReceiver* lastTo = nullptr;
};

class SlotSender : public Component {
public:
    const char* TypeName() const override { return "SlotSender"; }
    EventSlotOf<SlotSender*, SlotReceiver*> onPair;
    EventSlotOf<int> onCount;
};

// The strings are what "method" in a template refers to; a method not listed here can't be bound
// from an asset.
REFLECT_TYPE(SlotReceiver, Component)
{
    type.Method("Pair", &SlotReceiver::Pair)
        .Method("First", &SlotReceiver::First)
        .Method("Count", &SlotReceiver::Count)
        .Method("Bump", &SlotReceiver::Bump)
        .Method("Throw", &SlotReceiver::Throw);
}
REFLECT_TYPE(SlotSender, Component)
{
    type.Field("onPair", &SlotSender::onPair).Field("onCount", &SlotSender::onCount);
}

} // namespace slottest

namespace {

using namespace slottest;

// A resources folder of its own holding the templates a test writes.
class EventSlotAssets : public testsupport::EngineTest {
protected:
    EventSlotAssets() : folder(testsupport::MakeTempDir("slots")), previous(Application::ResourcesDirectory())
    {
        Application::SetResourcesDirectory(folder);
    }
    // Points the engine back at the earlier folder before deleting this one, so the setting never
    // names a folder that is gone.
    ~EventSlotAssets() override
    {
        Application::SetResourcesDirectory(previous);
        std::filesystem::remove_all(folder);
    }
    // The name is the resource path without its extension. Missing parent folders are made first,
    // since opening a file doesn't create them; the temporary stream closes the file before the
    // function returns.
    void Write(const std::string& name, const std::string& json)
    {
        std::filesystem::path file = std::filesystem::path(folder) / (name + ".json");
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file) << json;
    }
    // The calls are a JSON array pasted in as the slot's value. They may name "receiver" although
    // that component is listed after the sender, so references must be resolved once all
    // components are known.
    static std::string Template(const std::string& calls, const std::string& slot = "onPair")
    {
        return R"({"root": {"name": "Ctl", "components": [
                     {"type": "SlotSender", "ref": "sender", "fields": {")" +
               slot + R"(": )" + calls + R"(}},
                     {"type": "SlotReceiver", "ref": "receiver"}]}})";
    }
    std::string folder, previous;
};

TEST_F(EventSlotAssets, BoundMethodsReceiveTheSlotsArguments)
{
    Write("Ctl", Template(R"([{"target": {"ref": "receiver"}, "method": "Pair"},
                              {"target": {"ref": "receiver"}, "method": "First"},
                              {"target": {"ref": "receiver"}, "method": "Bump"},
                              {"target": {"ref": "receiver"}, "method": "Throw"},
                              {"target": {"ref": "receiver"}, "method": "Pair"}])"));
    GameObject* root = Instantiate("Ctl");
    ASSERT_NE(root, nullptr);
    auto* sender = root->GetComponent<SlotSender>();
    auto* receiver = root->GetComponent<SlotReceiver>();
    // All five bindings are there before the call, so the counts below show what running them did
    // and not what failed to bind.
    ASSERT_EQ(sender->onPair.ListenerCount(), 5u);
    // The first argument is the slot's owner; the slot's own two arguments follow it.
    sender->onPair.Invoke(sender, sender, receiver);
    // Both two-argument calls ran, the throwing one between them was logged and skipped.
    EXPECT_EQ(receiver->pairs, 2);
    // One listener took only the sender and one took nothing; each ran once beside the pair calls.
    EXPECT_EQ(receiver->firsts, 1);
    EXPECT_EQ(receiver->bumps, 1);
    EXPECT_EQ(receiver->lastFrom, sender);
    EXPECT_EQ(receiver->lastTo, receiver);
    EXPECT_EQ(LogSink().Count(LogLevel::Error), 1u);
    // None passes through as none.
    sender->onPair.Invoke(sender, nullptr, nullptr);
    // The earlier call left real pointers in both fields, so finding null shows that the null
    // arguments were delivered and the call was not skipped.
    EXPECT_EQ(receiver->lastFrom, nullptr);
    EXPECT_EQ(receiver->lastTo, nullptr);
}

TEST_F(EventSlotAssets, ANumberSlotFeedsAFloatParameterOrAFixedArgument)
{
    Write("Ctl", Template(R"([{"target": {"ref": "receiver"}, "method": "Count"},
                              {"target": {"ref": "receiver"}, "method": "Count", "arg": 0.5}])",
                          "onCount"));
    GameObject* root = Instantiate("Ctl");
    ASSERT_NE(root, nullptr);
    // The first binding adds the slot's 3 as a float, the second ignores it and adds its fixed
    // 0.5: 3.5 in total.
    root->GetComponent<SlotSender>()->onCount.Invoke(nullptr, 3);
    EXPECT_FLOAT_EQ(root->GetComponent<SlotReceiver>()->total, 3.5f);
}

TEST_F(EventSlotAssets, MismatchedBindingsFailWhenTheTemplateLoads)
{
    struct Case {
        std::string slot, calls, message;
    };
    // Three different faults: too many parameters for the slot, the right number but the wrong
    // type, and a fixed argument for a method that takes two. In the messages the index in
    // brackets counts bindings from 0, while parameters count from 1.
    const std::vector<Case> cases = {
        {"onCount", R"([{"target": {"ref": "receiver"}, "method": "Pair"}])",
         "SlotSender.onCount[0]: Pair takes 2 arguments; the slot passes 1"},
        {"onCount", R"([{"target": {"ref": "receiver"}, "method": "First"}])",
         "SlotSender.onCount[0]: First's parameter 1 (Ref<SlotSender>) does not take the slot's int32"},
        {"onPair", R"([{"target": {"ref": "receiver"}, "method": "Pair", "arg": 1}])",
         "SlotSender.onPair[0].arg: Pair takes 2 arguments, not a fixed one"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.calls);
        // All cases reuse the name "Ctl", so an earlier result must not be served from the cache.
        Resources::ClearCache();
        Write("Ctl", Template(c.calls, c.slot));
        // Cleared after writing and before loading, so the last entry can come only from this
        // case.
        LogSink().Clear();
        EXPECT_EQ(Resources::LoadTemplate("Ctl"), nullptr);
        auto entries = LogSink().Entries();
        ASSERT_FALSE(entries.empty());
        // Searches for the text within the entry, so anything the loader puts around it, such as a
        // path, doesn't matter.
        EXPECT_NE(entries.back().message.find(c.message), std::string::npos) << entries.back().message;
    }
}

TEST(EventSlot, CodeListenersRunInOrderWithTheArguments)
{
    EventSlotOf<int, std::string> slot;
    std::vector<std::string> heard;
    slot.AddListener([&](int n, const std::string& s) { heard.push_back(s + std::to_string(n)); });
    slot.AddListener([&](int n, const std::string&) { heard.push_back(std::to_string(n * 2)); });
    // In order of registration: "a" + "4" gives "a4", then 4 * 2 gives "8". The second listener
    // would come first in the list if the order were reversed.
    slot.Invoke(nullptr, 4, "a");
    EXPECT_EQ(heard, (std::vector<std::string>{"a4", "8"}));
}

} // namespace
