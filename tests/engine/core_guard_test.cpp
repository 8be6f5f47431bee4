/*
 * Makes sure that an exception thrown by game code is caught at the callback it came from, logged
 * with its owner, and doesn't stop the frame. A table lists one way to fail per kind of callback
 * together with the expected log text; a loop sets off each in turn and runs five frames. A
 * counter component in the fixture's scene shows that those frames reached LateUpdate. The second
 * test looks at neighbours: other listeners and tweens must carry on.
 */
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/EngineSystem.h"
#include "engine/core/GameObject.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "tests/support/TestSupport.h"

using namespace engine;

namespace {

/// Counts the frames that got as far as LateUpdate, so a test can tell the frame went on.
struct FrameCounter : Component {
    int lateUpdates = 0;
    void LateUpdate() override { ++lateUpdates; }
};

struct ThrowsInAwake : Component {
    // The expected log texts name the component by this string.
    const char* TypeName() const override { return "ThrowsInAwake"; }
    void Awake() override { throw std::runtime_error("no awake"); }
};

struct ThrowsInOnEnable : Component {
    const char* TypeName() const override { return "ThrowsInOnEnable"; }
    void OnEnable() override { throw std::runtime_error("no enable"); }
};

/// Every engine of these tests has one; it fails only when a test arms it.
class FaultySystem final : public EngineSystem {
public:
    static constexpr int Order = SystemOrder::Services;
    void Update() override
    {
        // Fails in each frame for as long as the flag is up, so the test that raises it must lower
        // it again.
        if (armed) throw std::runtime_error("system down");
    }
    bool armed = false;
};
// Registers the system while the program starts, before any test builds an engine; the variable
// exists just to make that call happen.
[[maybe_unused]] const bool faultyRegistered = SystemRegistry::Register<FaultySystem>();

struct Host : Component {
    const char* TypeName() const override { return "Host"; }
};

Routine FailsLater()
{
    // Waits a frame first, so the exception comes when the engine resumes the routine and not
    // inside StartRoutine.
    co_await NextFrame{};
    throw std::runtime_error("lost the road");
}

// Members are public because the table's lambdas reach them through a GuardTest reference, which
// protected access from a test's derived class would not allow.
class GuardTest : public testsupport::EngineTest {
public:
    using EngineTest::engine;
    GuardTest() { counter = GameObject::Create("counter")->AddComponent<FrameCounter>(); }
    FrameCounter* counter;
    // Kept in the fixture so that it outlives the tweens that write to it by reference.
    float value = 0.0f;
};

struct Case {
    const char* name;
    std::function<void(GuardTest&)> arm;
    const char* logged;
};

TEST_F(GuardTest, EveryKindOfCallbackIsLoggedWithItsOwnerAndTheFrameGoesOn)
{
    // Taken once and used by a lambda in the table; it stays valid because the engine isn't
    // replaced during the test.
    FaultySystem& system = *engine->System<FaultySystem>();
    const Case cases[] = {
        {"awake", [](GuardTest&) { GameObject::Create("sleepy")->AddComponent<ThrowsInAwake>(); },
         "Awake of ThrowsInAwake on \"sleepy\" failed: no awake"},
        {"enable", [](GuardTest&) { GameObject::Create("switch")->AddComponent<ThrowsInOnEnable>(); },
         "OnEnable of ThrowsInOnEnable on \"switch\" failed: no enable"},
        {"tween callback",
         [](GuardTest& t) {
             // The move lasts 0.05 s, three frames at 60 a second, so it completes within the five
             // frames that are run.
             Transform* target = GameObject::Create("camera")->GetTransform();
             Tweens::Move(target, {1, 0, 0}, 0.05f).SetId("follow").OnComplete([] {
                 throw std::runtime_error("bad end");
             });
             (void)t;
         },
         "OnComplete of tween \"follow\" on \"camera\" failed: bad end"},
        {"tween kill callback",
         [](GuardTest& t) {
             Tweens::Value([&t] { return t.value; }, [&t](float v) { t.value = v; }, 1.0f, 1.0f)
                 .SetId("fade")
                 .OnKill([] { throw std::runtime_error("bad kill"); });
             // Killed straight away, so the callback throws inside this call and not during a
             // frame; the guard has to work there too.
             Tweens::Kill(TweenId("fade"));
         },
         "OnKill of tween \"fade\" failed: bad kill"},
        {"tween setter",
         [](GuardTest&) {
             // Has neither id nor target, so the log text has nothing to name and says just
             // "tween".
             Tweens::Value([] { return 0.0f; }, [](float) { throw std::runtime_error("bad setter"); }, 1.0f, 1.0f);
         },
         "Update of tween failed: bad setter"},
        {"sequence callback",
         [](GuardTest&) { Tweens::NewSequence().AppendCallback([] { throw std::runtime_error("bad step"); }); },
         "A sequence callback of tween failed: bad step"},
        {"button listener",
         [](GuardTest&) {
             auto* button = GameObject::Create("Play")->AddComponent<Button>();
             button->onClick.AddListener([] { throw std::runtime_error("bad click"); });
             // Invoked directly, without a tap; passing the button as owner is what lets the log
             // name it.
             button->onClick.Invoke(button);
         },
         "An event slot listener of Button on \"Play\" failed: bad click"},
        {"system hook", [&system](GuardTest&) { system.armed = true; }, "Update of FaultySystem failed: system down"},
        {"routine", [](GuardTest&) { GameObject::Create("driver")->AddComponent<Host>()->StartRoutine(FailsLater()); },
         "A routine of Host on \"driver\" failed: lost the road"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const int before = counter->lateUpdates;
        // Covers the setup as well as the frames, since some of the callbacks fail while the setup
        // is still running.
        EXPECT_NO_THROW({
            c.arm(*this);
            Frames(5);
        });
        // An exception that cut a frame short before LateUpdate would leave this count below five
        // more.
        EXPECT_EQ(counter->lateUpdates, before + 5) << "every frame ran to its end";
        EXPECT_TRUE(LogSink().Contains(LogLevel::Error, c.logged));
        // Lowered after every case, or the faulty system would go on failing through the cases
        // that follow.
        system.armed = false;
    }
}

TEST_F(GuardTest, OtherListenersAndTweensStillRun)
{
    std::vector<std::string> heard;
    EventSlot slot;
    slot.AddListener([&] { heard.push_back("first"); });
    slot.AddListener([] { throw std::runtime_error("bad"); });
    slot.AddListener([&] { heard.push_back("third"); });
    // Called without an owner, so the log text names none.
    slot.Invoke();
    EXPECT_EQ(heard, (std::vector<std::string>{"first", "third"}));
    EXPECT_TRUE(LogSink().Contains(LogLevel::Error, "An event slot listener failed: bad"));

    // A tween whose callback throws keeps going; one whose setter throws leaves play at once.
    int updates = 0;
    // Counts before it throws, so the count covers failed callbacks too. 0.5 s at 60 frames a
    // second makes 30 updates.
    Tween loud = Tweens::Value([&] { return value; }, [&](float v) { value = v; }, 1.0f, 0.5f).OnUpdate([&] {
        ++updates;
        throw std::runtime_error("noisy");
    });
    Tween broken = Tweens::Value([] { return 0.0f; }, [](float) { throw std::runtime_error("broken"); }, 1.0f, 0.5f);
    // One frame is enough to tell them apart: a failing setter can't do its work, so that tween
    // ends, while a failing observer costs the other nothing.
    Frames(1);
    EXPECT_TRUE(loud.IsActive());
    EXPECT_FALSE(broken.IsActive());
    // 41 frames in all, more than the 30 needed, so a count of exactly 30 also shows that the
    // updates ended with the tween.
    Frames(40);
    EXPECT_EQ(value, 1.0f);
    EXPECT_EQ(updates, 30);
}

} // namespace
