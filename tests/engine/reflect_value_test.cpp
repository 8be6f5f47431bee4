/*
 * Exercises reflection from loose values up to whole objects. The plain tests build Value objects
 * and compare their conversions, text and equality. The fixture tests look a type up through
 * Registry or TypeOf, pair an object with it through Reflect, then read, write or call members by
 * handing Values in and out. A refused conversion returns false or an empty optional, so the tests
 * check both the answer and the state left behind. Car::made is static and shared, so the test
 * that changes it sets it back.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/reflect/Reflect.h"
#include "engine/reflect/Registry.h"
#include "engine/reflect/Value.h"
#include "tests/engine/reflect_test_types.h"

using namespace engine;
using namespace reflecttest;

namespace {

// An empty optional means the conversion must be refused, which differs from converting to zero:
// Value(0) expects false, 0 and 0.0, while Value("abc") expects three empty answers.
struct ScalarCase {
    Value value;
    std::optional<bool> asBool;
    std::optional<std::int64_t> asInt;
    std::optional<double> asDouble;
    std::string text;
};

TEST(ReflectValue, ScalarConversionsAndText)
{
    // The rows sit on the edges of the rules. 2.5 has no integer because its fraction would be
    // lost, 3.0 has one, and 1e300 is beyond 64 bits. Text is parsed: "17" answers as bool,
    // integer and double, "0.5" as a double alone, and "FALSE" as a bool whatever its case.
    const std::vector<ScalarCase> cases = {
        {Value(), std::nullopt, std::nullopt, std::nullopt, ""},
        {Value(true), true, 1, 1.0, "True"},
        {Value(42), true, 42, 42.0, "42"},
        {Value(0), false, 0, 0.0, "0"},
        {Value(2.5), true, std::nullopt, 2.5, "2.5"},
        {Value(3.0), true, 3, 3.0, "3"},
        {Value(1e300), true, std::nullopt, 1e300, "1e+300"},
        {Value("17"), true, 17, 17.0, "17"},
        {Value("0.5"), std::nullopt, std::nullopt, 0.5, "0.5"},
        {Value("FALSE"), false, std::nullopt, std::nullopt, "FALSE"},
        {Value("abc"), std::nullopt, std::nullopt, std::nullopt, "abc"},
        {Value(""), std::nullopt, std::nullopt, std::nullopt, ""},
    };
    for (const ScalarCase& c : cases) {
        // The rows share one test body, so the trace tells which of them failed.
        SCOPED_TRACE("value " + c.text);
        EXPECT_EQ(c.value.ToBool(), c.asBool);
        EXPECT_EQ(c.value.ToInt(), c.asInt);
        EXPECT_EQ(c.value.ToDouble(), c.asDouble);
        EXPECT_EQ(c.value.ToString(), c.text);
    }
}

TEST(ReflectValue, FloatsKeepTheirShortText)
{
    // The text depends on the width the value was built from. 0.1f prints the short form that
    // reads back as the same float; widened to double first, the same number prints the digits a
    // double needs.
    EXPECT_EQ(Value(0.1f).ToString(), "0.1");
    EXPECT_EQ(Value(0.1).ToString(), "0.1");
    EXPECT_EQ(Value(static_cast<double>(0.1f)).ToString(), "0.10000000149011612");
}

TEST(ReflectValue, CompoundValues)
{
    EXPECT_EQ(Value(Vector3(1, 2.5f, -3)).ToString(), "(1, 2.5, -3)");
    EXPECT_EQ(Value(Color(1, 0, 0, 0.5f)).ToString(), "RGBA(1, 0, 0, 0.5)");
    // Items print through their own text, so strings stand without quotes and a nested empty list
    // shows as [].
    EXPECT_EQ(Value(Value::List{1, "a", Value::List{}}).ToString(), "[1, a, []]");
    EXPECT_EQ(Codec<Range>::ToValue(Range{0.25f, 0.75f}).ToString(), "{min: 0.25, max: 0.75}");

    // Integers and fractions may be mixed, but the count must fit: two numbers are refused rather
    // than padded with zero.
    EXPECT_EQ(Value(Value::List{1, 2, 3.5}).ToVector3(), Vector3(1, 2, 3.5f));
    EXPECT_EQ(Value(Value::List{1, 2}).ToVector3(), std::nullopt);
    // The hex pairs run red, green, blue, alpha; 80 is 128 in decimal, hence an alpha of 128/255.
    // Colour names are not understood.
    EXPECT_EQ(Value("#FF000080").ToColor(), Color(1, 0, 0, 128.0f / 255.0f));
    EXPECT_EQ(Value("red").ToColor(), std::nullopt);
    // The optional is asserted first because the next line dereferences it. The vector is taken as
    // Euler angles in degrees.
    ASSERT_TRUE(Value(Vector3(0, 90, 0)).ToQuaternion());
    EXPECT_EQ(*Value(Vector3(0, 90, 0)).ToQuaternion(), Quaternion::Euler(0, 90, 0));
    EXPECT_EQ(Value(Value::List{1, "a"}), Value(Value::List{1, "a"}));
    // Equality does not convert between number kinds, so an integer 1 differs from a double 1.0.
    // Expectations further down therefore name the exact kind, such as Value(4.0f) for a float
    // property.
    EXPECT_FALSE(Value(1) == Value(1.0));
}

// Tests that create objects or components use this fixture; the value tests above need no engine
// set up.
class ReflectRegistry : public testsupport::EngineTest {};

TEST_F(ReflectRegistry, ObjectValuesFollowTheirTarget)
{
    GameObject* go = GameObject::Create("Car");
    Value v(go);
    EXPECT_EQ(v.ToString(), "Car");
    EXPECT_EQ(v.ToObject(), go);
    // The value must not keep a dangling pointer: once its target is destroyed it answers null,
    // and its text changes from "Car" to "null".
    Object::DestroyImmediate(go);
    EXPECT_EQ(v.ToObject(), nullptr);
    EXPECT_EQ(v.ToString(), "null");
    // A null object pointer becomes a none value at construction, so callers need to test for one
    // kind of nothing.
    EXPECT_TRUE(Value(static_cast<Object*>(nullptr)).IsNone());
}

TEST_F(ReflectRegistry, TypesAreFoundByNameWithTheirKind)
{
    Registry& registry = Registry::Instance();
    const TypeInfo* car = registry.Find("Car");
    ASSERT_NE(car, nullptr);
    EXPECT_TRUE(car->IsComponent());
    EXPECT_TRUE(car->IsA(registry.Find("Component")));
    // Object is not named as Car's direct base here; IsA has to hold for ancestors further up as
    // well.
    EXPECT_TRUE(car->IsA(registry.Find("Object")));
    EXPECT_TRUE(car->CanCreate());
    // A type can be registered for lookup and still refuse creation, so CanCreate must be asked
    // before making one by name.
    EXPECT_FALSE(registry.Find("Component")->CanCreate());
    EXPECT_TRUE(registry.Find("Range")->IsValueType());
    // Types are compared by address, which works because a lookup by name and a walk to the base
    // reach the same TypeInfo.
    EXPECT_EQ(registry.Find("Transform")->Base(), registry.Find("Component"));

    const TypeInfo* mode = registry.Find("Mode");
    ASSERT_NE(mode, nullptr);
    EXPECT_TRUE(mode->IsEnum());
    EXPECT_EQ(mode->EnumValue("Turbo"), 5);
    // EnumName answers a pointer, so it is checked before the next line reads through it.
    ASSERT_NE(mode->EnumName(1), nullptr);
    EXPECT_EQ(*mode->EnumName(1), "Fast");
    EXPECT_EQ(reflect_detail::RegisteredName("GlobalConfig::ControlType"), "GlobalConfig.ControlType");
}

TEST_F(ReflectRegistry, MemberTypesDescribeThemselves)
{
    const TypeInfo* car = TypeOf<Car>();
    // Type names nest: the list wraps the reference, which wraps the component.
    EXPECT_EQ(car->FindField("wheels")->Type().Name(), "List<Ref<Wheel>>");
    EXPECT_EQ(car->FindField("front")->Type().Name(), "Ref<Wheel>");
    EXPECT_EQ(car->FindField("config")->Type().Name(), "Asset<TestConfig>");
    EXPECT_EQ(car->FindField("spare")->Type().Name(), "Template<Wheel>");
    EXPECT_EQ(car->FindField("grip")->Type().type, TypeOf<Range>());
    EXPECT_EQ(TypeOf<TestConfig>()->FindField("small")->Type().Name(), "uint8");
    EXPECT_EQ(car->FindMethod("SetSpeed")->ParameterType().Name(), "float");
    EXPECT_FALSE(car->FindMethod("Honk")->HasParameter());
    // Members of bases are found through the derived type; fields first, then properties.
    EXPECT_NE(car->FindMember("Enabled"), nullptr);
    EXPECT_FALSE(car->FindMember("Enabled")->IsField());
    EXPECT_EQ(car->AllFields().front()->Name(), "speed");
}

TEST_F(ReflectRegistry, FieldsAndPropertiesReadAndWriteThroughValues)
{
    GameObject* go = GameObject::Create("Car");
    Car* car = go->AddComponent<Car>();
    Wheel* wheel = go->AddComponent<Wheel>();
    // Reflect pairs the object's pointer with its TypeInfo; members take that pair instead of a
    // bare pointer.
    Instance instance = Reflect(car);
    ASSERT_TRUE(instance);
    EXPECT_EQ(instance.type, TypeOf<Car>());
    const TypeInfo* type = instance.type;

    EXPECT_EQ(type->FindField("speed")->Get(instance), Value(1.0f));
    std::string error;
    EXPECT_TRUE(type->FindField("speed")->Set(instance, Value("2.5"), &error)) << error;
    EXPECT_FLOAT_EQ(car->speed, 2.5f);
    // A failed Set must leave the field alone, so speed still holds the 2.5 from the write before.
    EXPECT_FALSE(type->FindField("speed")->Set(instance, Value("fast"), &error));
    EXPECT_NE(error.find("does not convert to float"), std::string::npos) << error;
    EXPECT_FLOAT_EQ(car->speed, 2.5f);

    // An object value for a component field: the object's component of that type.
    EXPECT_TRUE(type->FindField("front")->Set(instance, Value(go)));
    EXPECT_EQ(car->front, wheel);
    // A none item becomes a null reference and keeps its place, so two items give two entries.
    EXPECT_TRUE(type->FindField("wheels")->Set(instance, Value(Value::List{Value(wheel), Value()})));
    ASSERT_EQ(car->wheels.size(), 2u);
    EXPECT_EQ(car->wheels[0].Get(), wheel);
    EXPECT_EQ(car->wheels[1], nullptr);
    EXPECT_FALSE(type->FindField("front")->Set(instance, Value(42)));

    // Reading a struct field yields a copy. It is taken while min is 0, the car's grip is then
    // changed to {5, 6}, and writing the copy back brings the 0 back.
    Value grip = type->FindField("grip")->Get(instance);
    ASSERT_NE(grip.Get<StructValue>(), nullptr);
    // The copy's storage and its TypeInfo together form an Instance, so fields inside a struct
    // value are read like those of an object.
    EXPECT_EQ(TypeOf<Range>()->FindField("max")->Get({grip.Get<StructValue>()->data.get(), TypeOf<Range>()}),
              Value(1.0f));
    car->grip = {5, 6};
    EXPECT_TRUE(type->FindField("grip")->Set(instance, grip));
    EXPECT_FLOAT_EQ(car->grip.min, 0.0f);

    // The integer 4 is converted on the way in and comes back as a float.
    EXPECT_TRUE(type->FindMember("Speed")->Set(instance, Value(4)));
    EXPECT_EQ(type->FindMember("Speed")->Get(instance), Value(4.0f));
    EXPECT_FALSE(type->FindMember("IsActiveAndEnabled")->Set(instance, Value(false), &error));
    EXPECT_NE(error.find("read-only"), std::string::npos);
    EXPECT_TRUE(type->FindMember("Enabled")->Set(instance, Value(false)));
    EXPECT_FALSE(car->Enabled());
    EXPECT_EQ(type->FindMember("Name")->Get(instance), Value("Car"));

    // A member asked of an instance of another type answers none.
    EXPECT_TRUE(type->FindField("speed")->Get(Reflect(wheel)).IsNone());

    Secret* secret = go->AddComponent<Secret>();
    // The write goes through reflection and is confirmed through the Hidden() accessor.
    EXPECT_TRUE(TypeOf<Secret>()->FindField("hidden")->Set(Reflect(secret), Value(9)));
    EXPECT_EQ(secret->Hidden(), 9);
}

TEST_F(ReflectRegistry, StaticMembersNeedNoInstance)
{
    const TypeInfo* type = TypeOf<Car>();
    Car::made = 4;
    EXPECT_TRUE(type->FindField("made")->IsStatic());
    // An empty instance is enough for a static member, be it a field, a property or a method.
    EXPECT_EQ(type->FindField("made")->Get({}), Value(4));
    EXPECT_TRUE(type->FindField("made")->Set({}, Value(6)));
    // The property reads the same static the field just wrote, so it sees 6.
    EXPECT_EQ(type->FindMember("Made")->Get({}), Value(6));
    Value returned;
    EXPECT_TRUE(type->FindMethod("MadeCount")->Invoke({}, {}, &returned));
    EXPECT_EQ(returned, Value(6));
    // The static outlives this test, so it goes back to 0 for whichever test runs next.
    Car::made = 0;
}

TEST_F(ReflectRegistry, MethodsTakeConvertedArguments)
{
    GameObject* go = GameObject::Create("Car");
    Car* car = go->AddComponent<Car>();
    Instance instance = Reflect(car);
    const TypeInfo* type = instance.type;
    EXPECT_TRUE(type->FindMethod("SetSpeed")->Invoke(instance, Value("7.25")));
    EXPECT_FLOAT_EQ(car->speed, 7.25f);
    EXPECT_TRUE(type->FindMethod("SetSpeed")->Invoke(instance, Value())); // none: the default value
    EXPECT_FLOAT_EQ(car->speed, 0.0f);
    // Conversion works towards text too: the number 12 arrives as "12".
    EXPECT_TRUE(type->FindMethod("Say")->Invoke(instance, Value(12)));
    EXPECT_EQ(car->said, "12");
    std::string error;
    EXPECT_FALSE(type->FindMethod("SetSpeed")->Invoke(instance, Value("fast"), nullptr, &error));
    // The message names type and method, so a caller can tell which call was refused.
    EXPECT_NE(error.find("Car.SetSpeed"), std::string::npos) << error;
    // Accepts answers whether an argument would convert without running the method.
    EXPECT_TRUE(type->FindMethod("SetSpeed")->Accepts(Value(3)));
    EXPECT_FALSE(type->FindMethod("SetSpeed")->Accepts(Value(Value::List{})));
}

TEST_F(ReflectRegistry, UnregisteredClassesAreSeenAsTheirNearestRegisteredBase)
{
    GameObject* go = GameObject::Create("Vehicles");
    Unlisted* unlisted = go->AddComponent<Unlisted>();
    Truck* truck = go->AddComponent<Truck>();
    // Unlisted has no TypeInfo of its own, so lookup falls back to Vehicle, while Truck is found
    // exactly.
    EXPECT_EQ(Registry::Instance().TypeOf(unlisted), TypeOf<Vehicle>());
    EXPECT_EQ(Registry::Instance().TypeOf(truck), TypeOf<Truck>());
    EXPECT_EQ(Registry::Instance().TypeOf(go), TypeOf<GameObject>());
    // The base's method runs the override.
    const MethodInfo* stop = TypeOf<Truck>()->FindMethod("Stop");
    ASSERT_NE(stop, nullptr);
    EXPECT_TRUE(stop->Invoke(Reflect(truck)));
    EXPECT_EQ(truck->stops, 10);
}

} // namespace
