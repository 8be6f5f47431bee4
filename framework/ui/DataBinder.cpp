/*
 * Resolves member names to reflection entries once, then uses them to carry values from a provider
 * to target members. Init walks each path over declared types and subscribes to the provider. Bind
 * later reads the provider's data, follows each chain, converts the result and writes it. Init has
 * to come before Bind, because an unresolved target is skipped and an empty chain hands on the
 * data itself. The subscribed component is remembered apart from the public provider, so the right
 * one is released.
 */
#include "framework/ui/DataBinder.h"

#include <mutex>
#include <set>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/log/Log.h"
#include "engine/reflect/Reflect.h"
#include "engine/reflect/Registry.h"
#include "engine/text/Format.h"

namespace Tandem {
namespace {

/// The instance a value carries, for reading its members.
engine::Instance InstanceOf(const engine::Value& value)
{
    // The instance points into what the value holds, so the value has to outlive its use. Numbers,
    // strings and none carry no instance and give an empty one.
    if (value.GetKind() == engine::Value::Kind::Object) return engine::Reflect(value.ToObject());
    if (const auto* asset = value.Get<engine::AssetValue>())
        return {const_cast<void*>(asset->asset.get()), asset->type};
    if (const auto* boxed = value.Get<engine::StructValue>()) return {boxed->data.get(), boxed->type};
    return {};
}

/// How many methods of that name the type and its bases have.
int MethodCount(const engine::TypeInfo* type, const std::string& name)
{
    int count = 0;
    // A name registered on both a type and its base counts twice, so an override can be ambiguous
    // just like an overload.
    for (const engine::TypeInfo* t = type; t; t = t->Base())
        for (const engine::MethodInfo& m : t->Methods()) count += m.Name() == name ? 1 : 0;
    return count;
}

/// "Canvas/HUD/Coins", the object's place in its hierarchy.
std::string HierarchyPath(const engine::GameObject* object)
{
    std::string path = object->Name();
    // Parents are put in front: "Coins" becomes "HUD/Coins", then "Canvas/HUD/Coins".
    for (const engine::Transform* t = object->GetTransform()->Parent(); t; t = t->Parent())
        path = t->GetGameObject()->Name() + "/" + path;
    return path;
}

std::string Joined(const std::vector<std::string>& path)
{
    std::string text;
    for (const std::string& p : path) text += (text.empty() ? "" : ".") + p;
    return text;
}

} // namespace

// --- Wrapper ---------------------------------------------------------------------------------------

engine::TypeDesc DataBinder::Wrapper::Init(const engine::TypeInfo* type, const std::string& memberName)
{
    *this = Wrapper();
    member = memberName;
    // The wrapper has been reset by now, so returning here leaves it invalid and the answer is an
    // empty type.
    if (!type || memberName.empty()) return ReturnType();
    // The first match wins: a field hides a property of the same name, and either one hides a
    // method.
    if ((field = type->FindField(memberName))) {
        isStatic = field->IsStatic();
    } else if ((property = type->FindProperty(memberName))) {
        isStatic = property->IsStatic();
    } else if (const int count = MethodCount(type, memberName); count > 1) {
        // With several methods there is no telling which is meant, so none is chosen and the
        // wrapper stays invalid.
        engine::Log::Error(engine::Format("{0} / {1} / {2}", type->Name(), memberName,
                                          std::to_string(count) + " methods share the name"));
    } else if ((method = type->FindMethod(memberName))) {
        isStatic = method->IsStatic();
    }
    return ReturnType();
}

engine::TypeDesc DataBinder::Wrapper::ReturnType() const
{
    if (field) return field->Type();
    if (property) return property->Type();
    if (method) return method->ReturnType();
    return {};
}

engine::Value DataBinder::Wrapper::GetValue(const engine::Value& target) const
{
    if (!IsValid()) return {};
    const engine::Instance instance = InstanceOf(target);
    // A static member needs no instance, so it can be read even when the target is none.
    if (!instance && !isStatic) return {};
    if (field) return field->Get(instance);
    if (property) return property->Get(instance);
    engine::Value result;
    // The method is called with an empty argument, and its result becomes the value read.
    method->Invoke(instance, {}, &result);
    return result;
}

bool DataBinder::Wrapper::SetValue(const engine::Value& target, const engine::Value& value) const
{
    const engine::Instance instance = InstanceOf(target);
    if (!IsValid() || (!instance && !isStatic)) return false;
    if (field) return field->Set(instance, value);
    if (property) return property->Set(instance, value);
    // For a method, writing means calling it with the value as its argument.
    return method->Invoke(instance, value);
}

std::string DataBinder::Wrapper::ToString() const
{
    const char* kind = field ? "field" : property ? "property" : method ? "method" : "none";
    const std::string found = field ? field->Name() : property ? property->Name() : method ? method->Name() : "";
    return engine::Format("Member Name: {0}\n Member: {1} ({2}) ({3})", member, found, ReturnType().Name(), kind);
}

// --- WrapperChain ----------------------------------------------------------------------------------

void DataBinder::WrapperChain::Init(const engine::TypeInfo* type, const std::vector<std::string>& path)
{
    wrappers.clear();
    // Each name is looked up on the declared type of the step before, so a member that just a
    // derived run-time type has is not found. For a path of A, B, C where B is missing, one
    // wrapper is kept and reading the chain gives A's value.
    for (const std::string& memberName : path) {
        Wrapper wrapper;
        const engine::TypeDesc next = wrapper.Init(type, memberName);
        if (!wrapper.IsValid()) return;
        wrappers.push_back(wrapper);
        type = next.type;
    }
}

engine::Value DataBinder::WrapperChain::GetValue(const engine::Value& data) const
{
    engine::Value value = data;
    // With no wrappers the data comes back unchanged. A none in the middle ends the walk, even if
    // a later member is static and could be read without an instance.
    for (const Wrapper& wrapper : wrappers) {
        value = wrapper.GetValue(value);
        if (value.IsNone()) return value;
    }
    return value;
}

// --- Member ----------------------------------------------------------------------------------------

void DataBinder::Member::Init() { wrapper.Init(TargetType(), member); }

engine::Value DataBinder::Member::Target() const { return engine::Value(target.Get()); }

const engine::TypeInfo* DataBinder::Member::TargetType() const
{
    return target ? engine::Registry::Instance().TypeOf(target.Get()) : nullptr;
}

void DataBinder::Member::SetValue(const engine::Value& value) const
{
    // IsValid asks for the target's type again on each write, so a target lost since Init is
    // skipped.
    if (IsValid()) wrapper.SetValue(Target(), value);
}

std::string DataBinder::Member::ToString() const
{
    return engine::Format("Target: {0}\n{1})", Target().ToString(), wrapper.ToString());
}

// Gives null both for an empty target and for a component that does not implement the interface.
IDataProvider* DataBinder::ProviderMember::DataProvider() const { return dynamic_cast<IDataProvider*>(target.Get()); }

engine::Value DataBinder::ProviderMember::Target() const
{
    const IDataProvider* p = DataProvider();
    return p ? p->GetData() : engine::Value();
}

const engine::TypeInfo* DataBinder::ProviderMember::TargetType() const
{
    const IDataProvider* p = DataProvider();
    return p ? p->GetDataType().type : nullptr;
}

engine::TypeDesc DataBinder::ProviderMember::MemberType()
{
    // Resolves on first use. A failed attempt is repeated on the next call, so a provider set
    // later is still picked up; a valid result is kept.
    if (!wrapper.IsValid()) Init();
    return wrapper.ReturnType();
}

void DataBinder::BindingTarget::Bind(const engine::Value& data) const
{
    // A none from the chain is converted and written like other values: as Bool it becomes false,
    // so the target does not keep its old state.
    target.SetValue(converter.Convert(chain.GetValue(data), converter.type));
}

// --- DataBinder ------------------------------------------------------------------------------------

const engine::TypeInfo* DataBinder::TypeOfValue(const engine::Value& value) { return InstanceOf(value).type; }

IDataProvider* DataBinder::DataProviderOf() const { return dynamic_cast<IDataProvider*>(provider.Get()); }

engine::TypeDesc DataBinder::ProviderDataType() const
{
    const IDataProvider* p = DataProviderOf();
    return p ? p->GetDataType() : engine::TypeDesc();
}

void DataBinder::Report(const std::string& what) const
{
    // Once per scene, object and path: a template instantiated many times says it once.
    static std::mutex mutex;
    // Shared by all binders, hence the mutex. The full message is the key, so the same problem on
    // another object or in another scene is still logged.
    static std::set<std::string> reported;
    const engine::GameObject* object = GetGameObject();
    const engine::Scene* scene = object->GetScene();
    const std::string line = engine::Format("DataBinder \"{0}\": {1} (object \"{2}\" in \"{3}\")", name, what,
                                            HierarchyPath(object), scene ? scene->Name() : std::string());
    std::lock_guard lock(mutex);
    if (reported.insert(line).second) engine::Log::Warning(line);
}

void DataBinder::Init()
{
    // Init can be called again, and dropping the old subscription first keeps one change from
    // binding twice.
    Unsubscribe();
    // Null without a provider, in which case each non-empty path stops at its first name.
    const engine::TypeInfo* dataType = ProviderDataType().type;
    for (BindingTarget& binding : targets) {
        binding.target.Init();
        binding.chain.Init(dataType, binding.paths);
        const std::size_t resolved = binding.chain.wrappers.size();
        // The count of resolved steps is also the index of the first name that failed. With
        // "Player" found and "Gold" not, it is 1: the report names "Gold" and the type of
        // "Player". An empty path passes, as it binds the data itself.
        if (resolved < binding.paths.size())
            Report(engine::Format("path \"{0}\" stops at \"{1}\", no such member of {2}", Joined(binding.paths),
                                  binding.paths[resolved],
                                  resolved == 0 ? (dataType ? dataType->Name() : std::string("no data type"))
                                                : binding.chain.wrappers.back().ReturnType().Name()));
        if (!binding.target.IsValid())
            Report(engine::Format("target member \"{0}\" not found on {1}", binding.target.member,
                                  binding.target.TargetType() ? binding.target.TargetType()->Name()
                                                              : std::string("no target")));
    }
    if (IDataProvider* p = DataProviderOf()) {
        p->SubscribeDataChanged(IDataProvider::DataChangedHandler::Bind<&DataBinder::OnDataChanged>(this));
        // Kept because `provider` is public and may be changed before Unsubscribe runs.
        subscribed = provider;
    } else if (provider) {
        Report(engine::Format("{0} is not a data provider", provider->TypeName()));
    }
}

void DataBinder::Unsubscribe()
{
    // The handler is built from the same method and object as in Init, so it matches the one
    // subscribed.
    if (auto* p = dynamic_cast<IDataProvider*>(subscribed.Get()))
        p->UnsubscribeDataChanged(IDataProvider::DataChangedHandler::Bind<&DataBinder::OnDataChanged>(this));
    // Makes a second call do nothing, since the cast of an empty reference gives null.
    subscribed = nullptr;
}

void DataBinder::OnEnable()
{
    if (bindOnEnable) Bind();
}

void DataBinder::OnDestroy() { Unsubscribe(); }

void DataBinder::Bind()
{
    const IDataProvider* p = DataProviderOf();
    // Without a provider the targets are still written, from a none value.
    Bind(p ? p->GetData() : engine::Value());
}

void DataBinder::Bind(const engine::Value& data)
{
    for (const BindingTarget& binding : targets) binding.Bind(data);
}

// The announced data is ignored: Bind reads the provider again and rewrites every target,
// whichever member changed.
void DataBinder::OnDataChanged(IDataProvider*, const engine::Value&) { Bind(); }

REFLECT_VALUE_TYPE(DataBinder::Member)
{
    // The wrapper is left out because Init derives it from these two fields.
    type.Field("target", &DataBinder::Member::target).Field("member", &DataBinder::Member::member);
}

REFLECT_VALUE_TYPE(DataBinder::BindingTarget)
{
    type.Field("paths", &DataBinder::BindingTarget::paths)
        .Field("target", &DataBinder::BindingTarget::target)
        .Field("converter", &DataBinder::BindingTarget::converter);
}

REFLECT_TYPE(DataBinder, engine::Component)
{
    // Bind is registered for one overload, because Wrapper::Init refuses a name that several
    // methods share.
    type.Field("name", &DataBinder::name)
        .Field("bindOnEnable", &DataBinder::bindOnEnable)
        .Field("provider", &DataBinder::provider)
        .Field("targets", &DataBinder::targets)
        .Method("Init", &DataBinder::Init)
        .Method("Bind", static_cast<void (DataBinder::*)()>(&DataBinder::Bind));
}

} // namespace Tandem
