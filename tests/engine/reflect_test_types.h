#pragma once
// Types registered with the reflection registry for the reflection, resources and scene tests
// (registered in reflect_test_types.cpp), and a test base that points the resources folder at
// tests/engine/fixtures.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/app/Application.h"
#include "engine/core/EventSlot.h"
#include "engine/core/GameObject.h"
#include "engine/reflect/Reflect.h"
#include "engine/resources/AnyRef.h"
#include "engine/resources/Resources.h"
#include "engine/resources/TemplateRef.h"
#include "tests/support/TestSupport.h"

namespace reflecttest {

enum class Mode { Slow = 0, Fast = 1, Turbo = 5 };

struct Range {
    float min = 0.0f;
    float max = 1.0f;
};

class Wheel;

class OtherConfig {
public:
    int level = 0;
};

/// A configuration asset with a field of every kind the loader reads.
class TestConfig {
public:
    virtual ~TestConfig() = default;
    bool flag = false;
    int count = 0;
    std::uint8_t small = 0;
    std::int64_t big = 0;
    float speed = 0.0f;
    float share = 0.5f; // 0 to 1
    double precise = 0.0;
    std::string title;
    Mode mode = Mode::Slow;
    Mode modeByNumber = Mode::Slow;
    engine::Vector2 size;
    engine::Vector3 offset;
    engine::Color tint;
    engine::Color shade;
    engine::Quaternion turn;
    Range range;
    std::vector<int> levels;
    std::vector<Range> steps;
    std::vector<std::string> names;
    std::shared_ptr<const OtherConfig> other;
    engine::TemplateRef<> prefab;
    engine::TemplateRef<Wheel> wheelPrefab;
};

class DerivedConfig : public TestConfig {
public:
    int extra = 0;
};

class Car;

class Wheel : public engine::Component {
public:
    const char* TypeName() const override { return "Wheel"; }
    float radius = 0.5f;
    engine::Ref<Car> car;
};

class Horn : public engine::Component {
public:
    const char* TypeName() const override { return "Horn"; }
    void Honk() { ++honks; }
    int honks = 0;
};

class Car : public engine::Component {
public:
    const char* TypeName() const override { return "Car"; }
    void Awake() override { refsReadyInAwake = front && wheels.size() == 2 && wheels[1] && body; }
    void Honk() { ++honks; }
    void SetSpeed(float value) { speed = value; }
    void Say(const std::string& text) { said = text; }
    float Speed() const { return speed; }
    static int Made() { return made; }

    float speed = 1.0f;
    engine::Ref<engine::Transform> body;
    engine::GameObject* bodyObject = nullptr;
    Wheel* front = nullptr;
    std::vector<engine::Ref<Wheel>> wheels;
    std::shared_ptr<const TestConfig> config;
    engine::TemplateRef<Wheel> spare;
    engine::EventSlot onCrash;
    Range grip;
    int honks = 0;
    std::string said;
    bool refsReadyInAwake = false;
    static inline int made = 0;
};

/// Counts what woke it: template prototypes must never wake.
class Lifecycle : public engine::Component {
public:
    const char* TypeName() const override { return "Lifecycle"; }
    void Awake() override { ++awakes; }
    void OnEnable() override { ++enables; }
    void Start() override { ++starts; }
    void Update() override { ++updates; }
    int awakes = 0, enables = 0, starts = 0, updates = 0;
    int level = 0;
};

/// Holds engine objects of any kind, as a reskin's looks do.
class Skin : public engine::Component {
public:
    const char* TypeName() const override { return "Skin"; }
    engine::AnyRef look;
    std::vector<engine::AnyRef> looks;
};

class SkinConfig {
public:
    std::vector<engine::AnyRef> entries;
};

/// A base whose registered method reaches derived classes, registered or not.
class Vehicle : public engine::Component {
public:
    virtual void Stop() { stops += 1; }
    int stops = 0;
};
class Truck : public Vehicle {
public:
    void Stop() override { stops += 10; }
};
class Unlisted : public Vehicle {}; // never registered

/// Registers a private field.
class Secret : public engine::Component {
    REFLECT_ACCESS(Secret);

public:
    int Hidden() const { return hidden; }

private:
    int hidden = 3;
};

/// Points the resources folder at tests/engine/fixtures for the test's lifetime.
class FixtureTest : public testsupport::EngineTest {
protected:
    FixtureTest();
    ~FixtureTest() override;
    static std::string FixturesDirectory();

private:
    std::string previousResources;
};

} // namespace reflecttest
