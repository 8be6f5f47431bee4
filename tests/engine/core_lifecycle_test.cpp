/*
 * Records every engine callback as a string such as "r.Update" and compares the list with the
 * exact order expected, within a frame and across activation, enabling, pausing and failure.
 * Components and coroutines append to the shared list calls, which the fixture empties before each
 * test and the tests clear again between phases. Frames last 1/60 s against fixed steps of 0.02 s,
 * so the number of frames run so far decides whether a FixedUpdate belongs in the list.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/tween/Tweens.h"
#include "tests/support/TestSupport.h"

using namespace engine;

namespace {

// At file scope because the member functions of the structs declared inside the tests write to it,
// and a local class cannot use the automatic variables of its function.
std::vector<std::string> calls;

class Recorder : public Component {
public:
    explicit Recorder(std::string tag = "r") : tag(std::move(tag)) {}
    void Awake() override { calls.push_back(tag + ".Awake"); }
    void OnEnable() override { calls.push_back(tag + ".OnEnable"); }
    void Start() override { calls.push_back(tag + ".Start"); }
    void FixedUpdate() override { calls.push_back(tag + ".FixedUpdate"); }
    void Update() override { calls.push_back(tag + ".Update"); }
    void LateUpdate() override { calls.push_back(tag + ".LateUpdate"); }
    void OnDisable() override { calls.push_back(tag + ".OnDisable"); }
    void OnDestroy() override { calls.push_back(tag + ".OnDestroy"); }
    std::string tag;
};

// mark is taken by value so that the coroutine keeps its own copy across suspensions; a reference
// to the caller's temporary string would dangle. The await comes before the push, so starting the
// routine records nothing by itself, and the endless loop then gives one mark for each resumption.
Routine MarkEachFrame(std::string mark)
{
    for (;;) {
        co_await NextFrame{};
        calls.push_back(mark);
    }
}

Routine MarkEachFixedStep(std::string mark)
{
    for (;;) {
        co_await NextFixedStep{};
        calls.push_back(mark);
    }
}

Routine MarkEachEndOfFrame(std::string mark)
{
    for (;;) {
        co_await EndOfFrame{};
        calls.push_back(mark);
    }
}

class LifecycleTest : public testsupport::EngineTest {
protected:
    LifecycleTest() { calls.clear(); }
};

TEST_F(LifecycleTest, CallbacksRunInOrder)
{
    GameObject* go = GameObject::Create("car");
    go->AddComponent<Recorder>();
    EXPECT_EQ(calls, (std::vector<std::string>{"r.Awake", "r.OnEnable"}));
    calls.clear();
    Frames(2); // 2/60 s: one fixed step in the second frame (0.0333 s > 0.02 s)
    EXPECT_EQ(calls, (std::vector<std::string>{"r.Start", "r.Update", "r.LateUpdate", "r.FixedUpdate", "r.Update",
                                               "r.LateUpdate"}));
    calls.clear();
    Object::Destroy(go);
    EXPECT_TRUE(calls.empty()) << "destruction waits for the end of the frame";
    Frames(1);
    EXPECT_EQ(calls, (std::vector<std::string>{"r.OnDisable", "r.OnDestroy"}));
}

// The game relies on this order: a routine sees what every Update of its frame did, a tween moves
// after both, and what is destroyed goes only once the frame is over.
TEST_F(LifecycleTest, AFrameRunsItsPhasesInOrder)
{
    struct Doomed : Component {
        void OnDestroy() override { calls.push_back("destroyed"); }
    };
    auto* recorder = GameObject::Create("car")->AddComponent<Recorder>();
    Frames(1); // its start; 1/60 s has no fixed step yet
    recorder->StartRoutine(MarkEachFixedStep("fixed step routine"));
    recorder->StartRoutine(MarkEachFrame("routine"));
    recorder->StartRoutine(MarkEachEndOfFrame("end of frame routine"));
    float value = 0.0f;
    Tweens::Value([&] { return value; },
                  [&](float v) {
                      value = v;
                      calls.push_back("tween");
                  },
                  1.0f, 10.0f);
    Object::Destroy(GameObject::Create("doomed")->AddComponent<Doomed>()->GetGameObject());
    // Discards what the first frame and the setup wrote, so that the list compared below holds
    // exactly one frame.
    calls.clear();
    Frames(1); // 2/60 s: one fixed step
    EXPECT_EQ(calls, (std::vector<std::string>{"r.FixedUpdate", "fixed step routine", "r.Update", "routine", "tween",
                                               "r.LateUpdate", "end of frame routine", "destroyed"}));
}

TEST_F(LifecycleTest, InactiveObjectWaitsForActivationToAwake)
{
    GameObject* go = GameObject::Create("hidden");
    go->SetActive(false);
    go->AddComponent<Recorder>();
    Frames(3);
    EXPECT_TRUE(calls.empty());
    // Both callbacks run inside SetActive itself, without waiting for a frame.
    go->SetActive(true);
    EXPECT_EQ(calls, (std::vector<std::string>{"r.Awake", "r.OnEnable"}));
}

TEST_F(LifecycleTest, DeactivatingAParentDisablesItsChildren)
{
    GameObject* parent = GameObject::Create("parent");
    GameObject* child = GameObject::Create("child");
    child->GetTransform()->SetParent(parent->GetTransform());
    auto* rec = child->AddComponent<Recorder>("c");
    Frames(1);
    calls.clear();
    // The child's own flag stays set while its state in the hierarchy follows the parent, so the
    // recorder is disabled without its object being touched, and enabled again when the parent
    // returns.
    parent->SetActive(false);
    EXPECT_FALSE(child->ActiveInHierarchy());
    EXPECT_TRUE(child->ActiveSelf());
    EXPECT_FALSE(rec->IsActiveAndEnabled());
    EXPECT_EQ(calls, (std::vector<std::string>{"c.OnDisable"}));
    Frames(1);
    EXPECT_EQ(calls.size(), 1u) << "no updates while inactive";
    parent->SetActive(true);
    EXPECT_EQ(calls.back(), "c.OnEnable");
}

TEST_F(LifecycleTest, DisabledComponentGetsNoUpdatesAndStartWaits)
{
    GameObject* go = GameObject::Create("go");
    auto* rec = go->AddComponent<Recorder>();
    rec->SetEnabled(false);
    Frames(2);
    EXPECT_EQ(calls, (std::vector<std::string>{"r.Awake", "r.OnEnable", "r.OnDisable"}));
    calls.clear();
    rec->SetEnabled(true);
    // Start was held back while the component was disabled and comes in its first enabled frame,
    // ahead of the fixed step. That step falls due here because 3/60 s = 0.05 s passes the second
    // step at 0.04 s.
    Frames(1);
    EXPECT_EQ(calls, (std::vector<std::string>{"r.OnEnable", "r.Start", "r.FixedUpdate", "r.Update", "r.LateUpdate"}));
}

TEST_F(LifecycleTest, ComponentAddedDuringUpdateStartsNextFrame)
{
    struct Spawner : Component {
        void Update() override
        {
            // AddComponent runs Awake and OnEnable on the spot. Start follows within the same
            // frame, in time for LateUpdate, but the Update pass under way does not take the
            // newcomer in. The frame is the first, 1/60 s and so shorter than a step, which is why
            // no FixedUpdate appears.
            if (!done) GetGameObject()->AddComponent<Recorder>("late");
            done = true;
        }
        bool done = false;
    };
    GameObject::Create("spawner")->AddComponent<Spawner>();
    Frames(1);
    EXPECT_EQ(calls, (std::vector<std::string>{"late.Awake", "late.OnEnable", "late.Start", "late.LateUpdate"}));
}

TEST_F(LifecycleTest, EachCallbackRunsInEnableOrderAndOnlyWhereItIsOverridden)
{
    // Components with one, two or all three of the callbacks, one of them re-enabled later (it
    // comes last from then on): each pass calls in the order the components were enabled and
    // skips those with the empty default.
    struct FixedOnly : Component {
        void FixedUpdate() override { calls.push_back("fixed.FixedUpdate"); }
    };
    struct LateOnly : Component {
        void LateUpdate() override { calls.push_back("late.LateUpdate"); }
    };
    struct UpdateAndLate : Component {
        void Update() override { calls.push_back("both.Update"); }
        void LateUpdate() override { calls.push_back("both.LateUpdate"); }
    };
    GameObject* go = GameObject::Create("go");
    go->AddComponent<FixedOnly>();
    auto* first = go->AddComponent<Recorder>("first");
    go->AddComponent<LateOnly>();
    go->AddComponent<UpdateAndLate>();
    go->AddComponent<Recorder>("last");
    // Uses up the Start calls and the one frame without a fixed step. The next three frames end at
    // 2/60, 3/60 and 4/60 s and pass the steps at 0.02, 0.04 and 0.06 s, so each has exactly one
    // FixedUpdate pass.
    Frames(1);
    const std::vector<std::string> frame = {
        "fixed.FixedUpdate", "first.FixedUpdate", "last.FixedUpdate", "first.Update",    "both.Update",
        "last.Update",       "first.LateUpdate",  "late.LateUpdate",  "both.LateUpdate", "last.LateUpdate"};
    for (int i = 0; i < 2; ++i) {
        calls.clear();
        Frames(1);
        EXPECT_EQ(calls, frame);
    }

    // Off and on again with no frame in between is enough to move the component behind "last" in
    // all three passes.
    first->SetEnabled(false);
    first->SetEnabled(true);
    calls.clear();
    Frames(1);
    EXPECT_EQ(calls, (std::vector<std::string>{"fixed.FixedUpdate", "last.FixedUpdate", "first.FixedUpdate",
                                               "both.Update", "last.Update", "first.Update", "late.LateUpdate",
                                               "both.LateUpdate", "last.LateUpdate", "first.LateUpdate"}));
}

TEST_F(LifecycleTest, ApplicationPauseReachesActiveComponents)
{
    struct Pausable : Component {
        void OnApplicationPause(bool paused) override { calls.push_back(paused ? "paused" : "resumed"); }
    };
    GameObject::Create("a")->AddComponent<Pausable>();
    GameObject::Create("b")->AddComponent<Pausable>();
    engine->SendApplicationPause(true);
    engine->SendApplicationPause(false);
    EXPECT_EQ(calls, (std::vector<std::string>{"paused", "paused", "resumed", "resumed"}));
}

TEST_F(LifecycleTest, FailingCallbackIsLoggedAndTheFrameGoesOn)
{
    struct Faulty : Component {
        void Update() override { throw std::runtime_error("boom"); }
    };
    GameObject::Create("bad")->AddComponent<Faulty>();
    GameObject::Create("good")->AddComponent<Recorder>();
    // The faulty component was enabled first, so it throws before the recorder's turn in the same
    // pass. Finding "r.Update" shows that the exception ends one callback and not the pass.
    Frames(1);
    EXPECT_TRUE(LogSink().Contains(LogLevel::Error, "boom"));
    EXPECT_NE(std::find(calls.begin(), calls.end(), "r.Update"), calls.end());
}

} // namespace
