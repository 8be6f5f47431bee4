/*
 * Registers the test types with the reflection registry, pairing text names with enum values and
 * member pointers, so code that knows just a name can reach the member. Lookups go by the strings,
 * so changing one breaks them even where the C++ member keeps its name. The fixture half swaps the
 * global resources directory while a test lives and then puts the old one back.
 */
#include "tests/engine/reflect_test_types.h"

#include <filesystem>

#include "engine/reflect/Reflect.h"
#include "tests/support/TestSupport.h"

namespace reflecttest {

// The number comes from the enumerator, not from its place in this list: Turbo is third but stands
// for 5.
REFLECT_ENUM(Mode) { type.Value("Slow", Mode::Slow).Value("Fast", Mode::Fast).Value("Turbo", Mode::Turbo); }

REFLECT_VALUE_TYPE(Range) { type.Field("min", &Range::min).Field("max", &Range::max); }

REFLECT_TYPE(OtherConfig) { type.Field("level", &OtherConfig::level); }

REFLECT_TYPE(TestConfig)
{
    // Of these fields share alone is registered with limits, 0 and 1; its default of 0.5 lies
    // inside them.
    type.Field("flag", &TestConfig::flag)
        .Field("count", &TestConfig::count)
        .Field("small", &TestConfig::small)
        .Field("big", &TestConfig::big)
        .Field("speed", &TestConfig::speed)
        .Field("share", &TestConfig::share, 0.0f, 1.0f)
        .Field("precise", &TestConfig::precise)
        .Field("title", &TestConfig::title)
        .Field("mode", &TestConfig::mode)
        .Field("modeByNumber", &TestConfig::modeByNumber)
        .Field("size", &TestConfig::size)
        .Field("offset", &TestConfig::offset)
        .Field("tint", &TestConfig::tint)
        .Field("shade", &TestConfig::shade)
        .Field("turn", &TestConfig::turn)
        .Field("range", &TestConfig::range)
        .Field("levels", &TestConfig::levels)
        .Field("steps", &TestConfig::steps)
        .Field("names", &TestConfig::names)
        .Field("other", &TestConfig::other)
        .Field("prefab", &TestConfig::prefab)
        .Field("wheelPrefab", &TestConfig::wheelPrefab);
}

REFLECT_TYPE(DerivedConfig, TestConfig) { type.Field("extra", &DerivedConfig::extra); }

REFLECT_TYPE(Wheel, engine::Component) { type.Field("radius", &Wheel::radius).Field("car", &Wheel::car); }

REFLECT_TYPE(Horn, engine::Component) { type.Method("Honk", &Horn::Honk); }

REFLECT_TYPE(Car, engine::Component)
{
    // One float is reachable three ways: as the field speed, through the property Speed and by the
    // method SetSpeed. Made has a getter and no setter.
    type.Field("speed", &Car::speed)
        .Field("body", &Car::body)
        .Field("bodyObject", &Car::bodyObject)
        .Field("front", &Car::front)
        .Field("wheels", &Car::wheels)
        .Field("config", &Car::config)
        .Field("spare", &Car::spare)
        .Field("onCrash", &Car::onCrash)
        .Field("grip", &Car::grip)
        .StaticField("made", &Car::made)
        .Property("Speed", &Car::Speed, &Car::SetSpeed)
        .StaticProperty("Made", &Car::Made)
        .Method("Honk", &Car::Honk)
        .Method("SetSpeed", &Car::SetSpeed)
        .Method("Say", &Car::Say)
        .StaticMethod("MadeCount", &Car::Made);
}

REFLECT_TYPE(Lifecycle, engine::Component) { type.Field("level", &Lifecycle::level); }

REFLECT_TYPE(Skin, engine::Component) { type.Field("look", &Skin::look).Field("looks", &Skin::looks); }

REFLECT_TYPE(SkinConfig) { type.Field("entries", &SkinConfig::entries); }

REFLECT_TYPE(Vehicle, engine::Component) { type.Field("stops", &Vehicle::stops).Method("Stop", &Vehicle::Stop); }

// Adds nothing of its own, since stops and Stop are listed on Vehicle. Stop is virtual, so
// Vehicle's member pointer called on a Truck runs the override and adds 10, not 1.
REFLECT_TYPE(Truck, Vehicle) {}

REFLECT_TYPE(Secret, engine::Component) { type.Field("hidden", &Secret::hidden); }

// The old directory is saved in the initializer list, which runs before the body replaces it.
FixtureTest::FixtureTest() : previousResources(engine::Application::ResourcesDirectory())
{
    engine::Application::SetResourcesDirectory(FixturesDirectory());
}

FixtureTest::~FixtureTest() { engine::Application::SetResourcesDirectory(previousResources); }

std::string FixtureTest::FixturesDirectory()
{
    return (testsupport::TestsDirectory() / "engine" / "fixtures").string();
}

} // namespace reflecttest
