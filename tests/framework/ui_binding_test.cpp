/*
 * Checks how values travel from a data provider through a path and a converter into a member or
 * method of a target. The converter is tested alone first, then whole bindings built by the
 * fixture, and last the text and log helpers that serve as targets. A binding writes once when its
 * object is activated and again when its provider announces a change, so the tests set up their
 * data before they activate the binder.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/reflect/Value.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "framework/persistence/Settings.h"
#include "framework/ui/DataBinder.h"
#include "framework/ui/Logify.h"
#include "framework/ui/ObjectDataProvider.h"
#include "framework/ui/PrimitiveDataProvider.h"
#include "framework/ui/QualitySettingDataProvider.h"
#include "framework/ui/ScriptDataProvider.h"
#include "framework/ui/SettingDataProvider.h"
#include "framework/ui/TextConcat.h"
#include "tests/support/TestSupport.h"

namespace {

using engine::Value;
using Tandem::DataBinder;
using Tandem::DataConverter;
using Type = DataConverter::Type;

TEST(DataConverter, EveryConversion)
{
    // The default is a double whatever the target type, and is itself converted when the data
    // cannot be: 5 becomes the int 5, and for Bool a 2 becomes true and a 0 false.
    struct Case {
        Value data;
        Type type;
        double defaultValue;
        Value expected;
    };
    // As Int, 3.7 gives the default 5 and is not cut to 3. 5000000000 is above the int limit of
    // 2147483647, so it gives the default 1, yet it fits a Long. The float 0.1f becomes the double
    // 0.1 by way of its text, where a direct widening would give about 0.1000000015. An empty
    // value gives the default for Long but false for Bool, even when the default is 1.
    const std::vector<Case> cases{
        {Value("12"), Type::Int, 0, Value(12)},
        {Value("twelve"), Type::Int, 5, Value(5)},
        {Value(std::int64_t{7}), Type::Int, 0, Value(7)},
        {Value(3.7), Type::Int, 5, Value(5)},
        {Value(" -4 "), Type::Int, 0, Value(-4)},
        {Value(std::int64_t{5000000000}), Type::Int, 1, Value(1)},
        {Value(std::int64_t{5000000000}), Type::Long, 1, Value(std::int64_t{5000000000})},
        {Value(), Type::Long, 3, Value(std::int64_t{3})},
        {Value("2.5"), Type::Float, 0, Value(2.5f)},
        {Value(true), Type::Double, 9, Value(9.0)},
        {Value("1e3"), Type::Double, 0, Value(1000.0)},
        // A number of another type goes through its text.
        {Value(0.1f), Type::Double, 0, Value(0.1)},
        {Value(1e300), Type::Float, 4, Value(4.0f)},
        {Value(0.1), Type::Float, 0, Value(0.1f)},
        {Value(0.1f), Type::Float, 0, Value(0.1f)},
        {Value(0.1), Type::Double, 0, Value(0.1)},
        {Value(std::int64_t{7}), Type::Double, 0, Value(7.0)},
        {Value(2.0), Type::Long, 0, Value(std::int64_t{2})},
        {Value("0"), Type::Bool, 1, Value(false)},
        {Value("3"), Type::Bool, 0, Value(true)},
        {Value("yes"), Type::Bool, 2, Value(true)},
        {Value("yes"), Type::Bool, 0, Value(false)},
        {Value(std::int64_t{0}), Type::Bool, 0, Value(false)},
        {Value(engine::Vector2{1, 2}), Type::Bool, 0, Value(true)},
        {Value(), Type::Bool, 1, Value(false)},
        {Value("0"), Type::NotBool, 0, Value(true)},
        {Value("3"), Type::NotBool, 0, Value(false)},
        {Value(), Type::NotBool, 0, Value(true)},
        {Value("as is"), Type::None, 0, Value("as is")},
        {Value(42), Type::String, 0, Value("42")},
        {Value(), Type::String, 0, Value("")},
        {Value(0.1f), Type::String, 0, Value("0.1")},
    };
    for (const Case& c : cases) {
        // A fresh converter for each case keeps settings from carrying over to the next.
        DataConverter converter;
        converter.type = c.type;
        converter.defaultValue = c.defaultValue;
        EXPECT_EQ(converter.Convert(c.data), c.expected) << c.data.ToString() << " as " << static_cast<int>(c.type)
                                                         << " gave " << converter.Convert(c.data).ToString();
    }
    DataConverter money;
    money.type = Type::String;
    money.format = "{0:f2} coins";
    EXPECT_EQ(money.Convert(Value(1.5)), Value("1.50 coins"));
    // The brace is never closed, so the format cannot be applied and the converter answers the
    // plain text of the value.
    money.format = "{0";
    EXPECT_EQ(money.Convert(Value(7)), Value("7"));
}

// Gives each test a provider of plain values and a label to bind them to. Binder() does the
// wiring, with a conversion to String unless told otherwise.
class BinderTest : public testsupport::EngineTest {
protected:
    BinderTest()
    {
        auto* holder = engine::GameObject::Create("Data");
        data = holder->AddComponent<Tandem::PrimitiveDataProvider>();
        label = engine::GameObject::Create("Label")->AddComponent<engine::Text>();
    }
    /// A binder on a new inactive object, woken once its targets are set.
    DataBinder* Binder(engine::Component* provider, std::vector<std::string> paths, engine::Component* target,
                       const std::string& member, Type type = Type::String, double defaultValue = 0)
    {
        auto* object = engine::GameObject::Create("Binder");
        // The binder binds when it is enabled. On an active object that would happen as soon as it
        // is added, before it has a provider or a target.
        object->SetActive(false);
        auto* binder = object->AddComponent<DataBinder>();
        binder->name = "test";
        binder->provider = provider;
        DataBinder::BindingTarget binding;
        binding.paths = std::move(paths);
        binding.target.target = target;
        binding.target.member = member;
        binding.converter.type = type;
        binding.converter.defaultValue = defaultValue;
        // The list takes a copy, so the binding has to be complete by this point.
        binder->targets.push_back(binding);
        object->SetActive(true);
        return binder;
    }
    Tandem::PrimitiveDataProvider* data = nullptr;
    engine::Text* label = nullptr;
};

TEST_F(BinderTest, WritesTheConvertedValueWhenEnabledAndOnEveryChange)
{
    data->anInt = 12;
    Binder(data, {"anInt"}, label, "Text");
    EXPECT_EQ(label->GetText(), "12");
    data->anInt = 13;
    // Writing the field tells nobody: the label keeps its old text until the provider announces
    // the change.
    EXPECT_EQ(label->GetText(), "12");
    data->TriggerChanged();
    EXPECT_EQ(label->GetText(), "13");
}

TEST_F(BinderTest, AnUnknownSegmentEndsThePathThereAndIsReportedOnce)
{
    data->aString = "hello";
    // "aString" is found but a string has no member "Length", so the value reached so far,
    // "hello", is what gets written.
    Binder(data, {"aString", "Length"}, label, "Text");
    EXPECT_EQ(label->GetText(), "hello");
    // This second binder has the same name, object name and path, so it runs into the same problem
    // and must not log it again.
    Binder(data, {"aString", "Length"}, label, "Text");
    const std::string line =
        "DataBinder \"test\": path \"aString.Length\" stops at \"Length\", no such member of string (object "
        "\"Binder\" in \"";
    int reports = 0;
    // The expected text stops at the last opening quote and the message goes on after it, so
    // entries are matched by substring.
    for (const auto& e : LogSink().Entries()) reports += e.message.find(line) != std::string::npos ? 1 : 0;
    EXPECT_EQ(reports, 1);
}

TEST_F(BinderTest, AnInstanceMemberWithNoDataWritesTheConvertedNone)
{
    auto* script = engine::GameObject::Create("Script")->AddComponent<Tandem::ScriptDataProvider>();
    // The provider names a type but is given no object of it. The path can be resolved against the
    // type, hence the one wrapper in the chain, but there is nothing to read.
    script->type = "PrimitiveDataProvider";
    auto* target = engine::GameObject::Create("Target")->AddComponent<Tandem::PrimitiveDataProvider>();
    // The starting value differs from the default of 9, so finding 9 afterwards proves that the
    // binding did write.
    target->anInt = 1;
    auto* binder = Binder(script, {"anInt"}, target, "anInt", Type::Int, 9);
    EXPECT_EQ(binder->targets[0].chain.wrappers.size(), 1u);
    EXPECT_EQ(target->anInt, 9);
}

TEST_F(BinderTest, StaticProvidersReachTheSettingsAndTheQualityLevels)
{
    auto* toggle = engine::GameObject::Create("Vibration")->AddComponent<engine::Toggle>();
    auto* settings = engine::GameObject::Create("Settings")->AddComponent<Tandem::SettingDataProvider>();
    Tandem::Settings::SetVibrateEnabled(false);
    // NotBool inverts the setting: vibration off turns the toggle on, and the other way round.
    DataBinder* binder = Binder(settings, {"VibrateEnabled"}, toggle, "IsOn", Type::NotBool);
    EXPECT_TRUE(toggle->IsOn());
    Tandem::Settings::SetVibrateEnabled(true);
    // Called by hand to read the setting again and write the new value to the toggle.
    binder->Bind();
    EXPECT_FALSE(toggle->IsOn());

    auto* quality = engine::GameObject::Create("Quality")->AddComponent<Tandem::QualitySettingDataProvider>();
    Binder(quality, {"CurrentName"}, label, "Text");
    EXPECT_EQ(label->GetText(), "High");
}

TEST_F(BinderTest, AnObjectProviderFollowsItsDataAndAMethodTargetTakesTheValue)
{
    auto* provider = engine::GameObject::Create("Object")->AddComponent<Tandem::ObjectDataProvider>();
    provider->data = engine::AnyRef(static_cast<engine::Object*>(data));
    auto* concat = label->GetGameObject()->AddComponent<Tandem::TextConcat>();
    data->aFloat = 0.5f;
    // The member here is a method, so every update calls Append and adds a line instead of
    // replacing the text.
    Binder(provider, {"aFloat"}, concat, "Append");
    EXPECT_EQ(label->GetText(), "0.5");
    auto* other = engine::GameObject::Create("Other")->AddComponent<Tandem::PrimitiveDataProvider>();
    other->aFloat = 2.0f;
    // Changing the object updates the binding without a call to TriggerChanged. The float 2.0 is
    // appended as "2" below the earlier "0.5".
    provider->SetData(engine::AnyRef(static_cast<engine::Object*>(other)));
    EXPECT_EQ(label->GetText(), "0.5\n2");
}

TEST_F(BinderTest, TextConcatAndLogifyBuildTheirTexts)
{
    auto* concat = label->GetGameObject()->AddComponent<Tandem::TextConcat>();
    concat->Append(Value("first"));
    EXPECT_EQ(label->GetText(), "first");
    concat->Append(Value(2));
    EXPECT_EQ(label->GetText(), "first\n2");
    // Clear does not leave the label empty: its argument becomes the new text.
    concat->Clear(Value("again"));
    EXPECT_EQ(label->GetText(), "again");

    auto* log = engine::GameObject::Create("Log")->AddComponent<Tandem::Logify>();
    // The log helper puts a line break before every entry, even the first, while TextConcat puts
    // one only between entries.
    log->Append(Value("a"));
    EXPECT_EQ(log->msg, "\na");
    log->clearFormat = "[{0}]";
    log->Clear(Value("b"));
    // Out appends its value before it logs, so the message is the "[b]" left by Clear followed by
    // "c" on a line of its own.
    log->Out(Value("c"));
    EXPECT_TRUE(LogSink().Contains("[b]\nc"));
    log->clearFormat = "{0:f2} coins";
    log->Clear(Value(1.5));
    EXPECT_EQ(log->msg, "1.50 coins") << "numbers keep their format";
    // The zeros give the least number of digits, so 7 is padded to "007".
    log->clearFormat = "{0:000}";
    log->Clear(Value(7));
    EXPECT_EQ(log->msg, "007");
}

TEST_F(BinderTest, ATargetMayBeASceneObjectItself)
{
    auto* panel = engine::GameObject::Create("Panel");
    for (const bool on : {false, true, false}) {
        data->aBool = on;
        // From the second round on, the binders of earlier rounds are still bound to this
        // provider, so the panel already follows the change through them.
        data->TriggerChanged();
        // Binder() takes a component as its target and the panel is a GameObject, so the same
        // steps are repeated by hand: inactive first, then filled, then activated.
        auto* object = engine::GameObject::Create("Binder");
        object->SetActive(false);
        auto* binder = object->AddComponent<DataBinder>();
        binder->provider = data;
        DataBinder::BindingTarget binding;
        binding.paths = {"aBool"};
        binding.target.target = panel;
        binding.target.member = "SetActive";
        binding.converter.type = Type::Bool;
        binder->targets.push_back(binding);
        object->SetActive(true);
        EXPECT_TRUE(binder->targets[0].target.IsValid());
        EXPECT_EQ(panel->ActiveSelf(), on);
    }
}

} // namespace
