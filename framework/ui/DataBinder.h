#pragma once
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/reflect/TypeInfo.h"
#include "engine/reflect/Value.h"
#include "framework/ui/DataConverter.h"
#include "framework/ui/IDataProvider.h"

namespace Tandem {

/// Shows live values without code: follows a path of member names (through the reflection
/// registry) from its provider's data, converts the value found and writes it into a member of a
/// target (a label's Text, a toggle's IsOn, a component's field or one-argument method). Writes
/// when enabled and whenever the provider announces a change. Paths are resolved once, when the
/// binder is created; a path or target member that does not resolve is reported once, naming the
/// scene, the object and the path, and the value at the last resolved step is written.
class DataBinder : public engine::Component {
public:
    const char* TypeName() const override { return "DataBinder"; }

    /// One resolved member name: a field, else a property, else a method.
    struct Wrapper {
        std::string member;
        const engine::MemberInfo* field = nullptr;
        const engine::MemberInfo* property = nullptr;
        const engine::MethodInfo* method = nullptr;
        bool isStatic = false;

        /// Resolves `name` on `type` (and its bases); answers ReturnType().
        engine::TypeDesc Init(const engine::TypeInfo* type, const std::string& name);
        bool IsStatic() const { return isStatic; }
        bool IsValid() const { return field || property || method; }
        /// The field's or property's type, the method's result; void when not found.
        engine::TypeDesc ReturnType() const;
        /// The member's value on `target` (a method's result); none when `target` is none and the
        /// member is not static.
        engine::Value GetValue(const engine::Value& target) const;
        /// Assigns a field or property, or calls a method with `value`; false when it cannot.
        bool SetValue(const engine::Value& target, const engine::Value& value) const;
        std::string ToString() const;
    };

    /// The resolved leading part of a path.
    struct WrapperChain {
        std::vector<Wrapper> wrappers;

        void Init(const engine::TypeInfo* type, const std::vector<std::string>& path);
        engine::Value GetValue(const engine::Value& data) const;
    };

    /// A member of a target object: a component, or a scene object itself (SetActive).
    struct Member {
        engine::Ref<engine::Object> target;
        std::string member;
        Wrapper wrapper;

        Member() = default;
        Member(const Member&) = default;
        Member& operator=(const Member&) = default;
        virtual ~Member() = default;

        virtual void Init();
        virtual engine::Value Target() const;
        virtual const engine::TypeInfo* TargetType() const;
        virtual bool IsValid() const { return TargetType() && wrapper.IsValid(); }
        engine::Value GetValue() const { return wrapper.GetValue(Target()); }
        void SetValue(const engine::Value& value) const;
        std::string ToString() const;
    };

    /// A member whose target is a data provider: it names a member of the provider's data.
    struct ProviderMember : Member {
        IDataProvider* DataProvider() const;
        engine::Value Target() const override;
        const engine::TypeInfo* TargetType() const override;
        engine::TypeDesc MemberType();
    };

    struct BindingTarget {
        std::vector<std::string> paths;
        Member target;
        DataConverter converter;
        WrapperChain chain;

        void Bind(const engine::Value& data) const;
    };

    std::string name;
    bool bindOnEnable = true;
    engine::Ref<engine::Component> provider;
    std::vector<BindingTarget> targets;

    IDataProvider* DataProviderOf() const;
    engine::TypeDesc ProviderDataType() const;

    /// Resolves the provider, every path and target member, and follows the provider's changes.
    void Init();
    /// Reads the provider's data and writes every target.
    void Bind();
    void Bind(const engine::Value& data);
    void OnDataChanged(IDataProvider* source, const engine::Value& data);

    /// The registered type of a run-time value (an object's, an asset's, a struct's); none else.
    static const engine::TypeInfo* TypeOfValue(const engine::Value& value);

    void Awake() override { Init(); }
    void OnEnable() override;
    void OnDestroy() override;

private:
    void Unsubscribe();
    void Report(const std::string& what) const;

    engine::Ref<engine::Component> subscribed;
};

} // namespace Tandem
