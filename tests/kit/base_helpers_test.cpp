/*
 * Exercises small kit helpers: the cached scene singleton, log prefixes, generated ids, local-time
 * ticks, timed waits and the clearing of child objects. Tests that need objects or frames use the
 * engine fixture under the aliases SingletonTest and WaitTest; the others run as plain tests. In
 * the wait tests frames stand for time, 60 of them to a real second, so waits are checked by exact
 * frame numbers.
 */
#include <gtest/gtest.h>

#include <ctime>

#include "kit/base/GUIDAttribute.h"
#include "kit/base/ObjectExtensions.h"
#include "kit/base/SingletonMono.h"
#include "kit/base/SuperLog.h"
#include "kit/time/TimeUtils.h"
#include "tests/support/TestSupport.h"

using namespace engine;

namespace {

// Needs no members: passing itself as the template argument gives it a Current() of its own type.
class Controller : public Corvid::SingletonMono<Controller> {};

using SingletonTest = testsupport::EngineTest;

TEST_F(SingletonTest, CurrentIsTheRegisteredInstanceUntilItIsDestroyed)
{
    EXPECT_EQ(Controller::Current(), nullptr);
    auto* first = GameObject::Create("first")->AddComponent<Controller>();
    auto* second = GameObject::Create("second")->AddComponent<Controller>();
    EXPECT_EQ(Controller::Current(), second) << "the latest made registers itself";
    // The older instance goes first, to show that its destruction does not reset a cache that
    // points to the newer one.
    Object::DestroyImmediate(first->GetGameObject());
    EXPECT_EQ(Controller::Current(), second) << "destroying another instance leaves the cache alone";
    Object::DestroyImmediate(second->GetGameObject());
    EXPECT_EQ(Controller::Current(), nullptr);
}

TEST_F(SingletonTest, FindsAnInactiveInstanceUnderTheActiveScene)
{
    GameObject* root = GameObject::Create("ui");
    GameObject* screen = GameObject::Create("screen");
    screen->GetTransform()->SetParent(root->GetTransform());
    auto* c = screen->AddComponent<Controller>();
    root->SetActive(false);
    // This short-lived instance takes over the cache and leaves it empty when destroyed. Current()
    // then has to search the scene, and must find the controller although its parent is inactive.
    Object::DestroyImmediate(GameObject::Create("other")->AddComponent<Controller>()->GetGameObject());
    EXPECT_EQ(Controller::Current(), c);
}

TEST(SuperLogTest, ComposesThePrefix)
{
    struct Case {
        std::string prefix;
        std::optional<Color> colour;
        std::string expected;
    };
    // The separator and colour tag appear only when both prefix and colour are given. A prefix
    // alone is glued on ("GamePlay level 3"), and a colour alone changes nothing. Channels run
    // from 0 to 1, so (1, 0, 1) becomes FF00FF.
    const Case cases[] = {
        {"", std::nullopt, "Play level 3"},
        {"", Color::Blue(), "Play level 3"},
        {"Game", std::nullopt, "GamePlay level 3"},
        {"Game", Color::Blue(), "<color=#0000FF>Game: </color>Play level 3"},
        {"Core", Color(1, 0, 1), "<color=#FF00FF>Core: </color>Play level 3"},
    };
    for (const auto& c : cases) EXPECT_EQ(Corvid::SuperLog::Compose("Play level 3", c.prefix, c.colour), c.expected);
    ScopedLogCapture capture;
    Corvid::SuperLog::Log("x0", nullptr, "TimeManager", Color::Red(), LogLevel::Error);
    EXPECT_TRUE(capture->Contains(LogLevel::Error, "<color=#FF0000>TimeManager: </color>x0"));
}

TEST(GuidTest, LowerCase8_4_4_4_12AndDistinct)
{
    std::string a = GUIDAttribute::Generate();
    std::string b = GUIDAttribute::Generate();
    ASSERT_EQ(a.size(), 36u) << a;
    // Groups of 8, 4, 4, 4 and 12 digits with four dashes make 36 characters, which puts the
    // dashes at 8, 13, 18 and 23.
    for (std::size_t i = 0; i < a.size(); ++i) {
        bool dash = i == 8 || i == 13 || i == 18 || i == 23;
        bool hex = (a[i] >= '0' && a[i] <= '9') || (a[i] >= 'a' && a[i] <= 'f');
        EXPECT_TRUE(dash ? a[i] == '-' : hex) << a << " at " << i;
    }
    // A random id: version 4, RFC 4122 variant.
    EXPECT_EQ(a[14], '4') << a;
    // Position 19 opens the fourth group. The variant fixes its top two bits to 10, which leaves
    // 8, 9, a or b.
    EXPECT_NE(std::string("89ab").find(a[19]), std::string::npos) << a;
    EXPECT_NE(a, b);
}

TEST(TimeUtilsTest, TicksAreLocalTimeSince1970)
{
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    // The UTC offset is added to the epoch seconds, so a zone two hours ahead expects 7200 more.
    // The tolerance of 2 covers the time passing between the two clock reads.
    double expected = static_cast<double>(now) + static_cast<double>(local.tm_gmtoff);
    EXPECT_NEAR(TimeUtils::CurrentSeconds(), expected, 2.0);
    EXPECT_EQ(TimeUtils::CurrentTicks() / TimeUtils::TicksPerSecond,
              static_cast<std::int64_t>(TimeUtils::CurrentSeconds()));
}

using WaitTest = testsupport::EngineTest;

TEST_F(WaitTest, TwleWaitCallsBackAfterGameOrRealSeconds)
{
    struct Host : Component {};
    auto* host = GameObject::Create("host")->AddComponent<Host>();
    // At half speed one game second takes two real ones, so the waits end on frames 120 and 60.
    // The initial -1 is no frame number and would expose a callback that never ran.
    Time::SetTimeScale(0.5f);
    int game = -1;
    int real = -1;
    ObjectExtensions::TWLEWait(host, 1.0f, false, [&] { game = Time::FrameCount(); });
    ObjectExtensions::TWLEWait(host, 1.0f, true, [&] { real = Time::FrameCount(); });
    Frames(150);
    EXPECT_EQ(game, 120);
    EXPECT_EQ(real, 60);
    bool called = false;
    ObjectExtensions::TWLEWait(host, 1.0f, false, [&] { called = true; });
    Object::Destroy(host->GetGameObject());
    // Well past the 120 frames the wait would have needed, so silence means it was cancelled, not
    // still pending.
    Frames(200);
    EXPECT_FALSE(called) << "the wait ends with its component";
}

TEST_F(WaitTest, ClearChildrenEmptiesTheParentAtOnceAndFreesTheChildrenAtTheEndOfTheFrame)
{
    // The counter pointer must be set before the object dies, because OnDestroy writes through it.
    struct Counted : Component {
        int* destroyed = nullptr;
        void OnDestroy() override { ++*destroyed; }
    };
    int destroyed = 0;
    Transform* road = GameObject::Create("road")->GetTransform();
    Ref<GameObject> grandchild;
    for (int i = 0; i < 3; ++i) {
        GameObject* piece = GameObject::Create("piece");
        piece->GetTransform()->SetParent(road);
        piece->AddComponent<Counted>()->destroyed = &destroyed;
        GameObject* decor = GameObject::Create("decor");
        decor->GetTransform()->SetParent(piece->GetTransform());
        // Overwritten each round, so it ends up on the last decor; the reference turns false once
        // that object counts as destroyed.
        grandchild = decor;
    }
    ObjectExtensions::ClearChildren(road);
    EXPECT_EQ(road->ChildCount(), 0) << "a rebuild right after counts only its own children";
    EXPECT_FALSE(grandchild) << "the whole subtree goes";
    EXPECT_EQ(destroyed, 0) << "freed at the end of the frame";
    // Added while the old children still await their end-of-frame destruction, to show that this
    // later step leaves new children alone.
    GameObject::Create("new piece")->GetTransform()->SetParent(road);
    Frames(1);
    EXPECT_EQ(destroyed, 3);
    EXPECT_EQ(road->ChildCount(), 1);
    ObjectExtensions::ClearChildren(nullptr); // nothing to clear
}

} // namespace
