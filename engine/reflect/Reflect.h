/*
 * Turns C++ members into registry entries that can be read, written, loaded from JSON, copied and
 * called without knowing the C++ type. Each registration macro defines a static registrar whose
 * constructor claims the type's entry through a builder and, unless the claim is refused, runs the
 * body that follows the macro. The builder stores lambdas that capture the member pointer and
 * convert through Codec. Those lambdas cast a void pointer straight to T, so the caller must first
 * adjust the instance to the type that registered the member, as TypeInfo.cpp does with
 * Instance::As.
 */
#pragma once
// Registering a type with the reflection registry, in the type's .cpp file and namespace:
//
//   REFLECT_TYPE(Car, engine::Component)
//   {
//       type.Field("speed", &Car::speed)
//           .Field("wheels", &Car::wheels)
//           .Property("Speed", &Car::Speed, &Car::SetSpeed)
//           .Method("MoveNextStop", &Car::MoveNextStop);
//   }
//   REFLECT_VALUE_TYPE(RangeFloat) { type.Field("min", &RangeFloat::min).Field("max", &RangeFloat::max); }
//   type.Field("fillRate", &Options::fillRate, 0.0f, 1.0f); // assets may set 0 to 1 only
//   REFLECT_ENUM(GlobalConfig::ControlType) { type.Value("Tap", GlobalConfig::ControlType::Tap); }
//
// The registered name is the spelling in the macro with "::" written as "." ("GlobalConfig.ControlType").
// Registering private members needs REFLECT_ACCESS(Car) inside the class. Overloaded methods need a
// cast to pick one: static_cast<void (Car::*)(int)>(&Car::Move).
#include <functional>
#include <string>
#include <type_traits>
#include <utility>

#include "engine/reflect/Codec.h"
#include "engine/reflect/Registry.h"

namespace engine {

namespace reflect_detail {

// The primary template has no definition, so registering a method with an unsupported signature,
// such as three parameters, fails to compile instead of failing at call time.
template <typename F> struct MethodTraits;
// Constness and noexcept are part of a member function's type, so each combination needs its own
// specialisations. Argument and Second are void when the method lacks that parameter, and the code
// below branches on this.
#define ENGINE_REFLECT_METHOD_TRAITS(QUALIFIERS)                                                                       \
    template <typename R, typename C> struct MethodTraits<R (C::*)() QUALIFIERS> { /* NOLINT */                        \
        using Class = C;                                                                                               \
        using Result = R;                                                                                              \
        using Argument = void;                                                                                         \
        using Second = void;                                                                                           \
    };                                                                                                                 \
    template <typename R, typename C, typename A> struct MethodTraits<R (C::*)(A) QUALIFIERS> { /* NOLINT */           \
        using Class = C;                                                                                               \
        using Result = R;                                                                                              \
        using Argument = A;                                                                                            \
        using Second = void;                                                                                           \
    };                                                                                                                 \
    template <typename R, typename C, typename A, typename B>                                                          \
    struct MethodTraits<R (C::*)(A, B) QUALIFIERS> { /* NOLINT */                                                      \
        using Class = C;                                                                                               \
        using Result = R;                                                                                              \
        using Argument = A;                                                                                            \
        using Second = B;                                                                                              \
    };
ENGINE_REFLECT_METHOD_TRAITS()
ENGINE_REFLECT_METHOD_TRAITS(const)
ENGINE_REFLECT_METHOD_TRAITS(noexcept)
ENGINE_REFLECT_METHOD_TRAITS(const noexcept)
#undef ENGINE_REFLECT_METHOD_TRAITS

template <typename F> struct FunctionTraits;
template <typename R> struct FunctionTraits<R (*)()> {
    using Result = R;
    using Argument = void;
    using Second = void;
};
// A pointer to a noexcept function is a distinct type, so it needs its own match; the result and
// parameters are taken from the plain form.
template <typename R> struct FunctionTraits<R (*)() noexcept> : FunctionTraits<R (*)()> {
};
template <typename R, typename A> struct FunctionTraits<R (*)(A)> {
    using Result = R;
    using Argument = A;
    using Second = void;
};
template <typename R, typename A> struct FunctionTraits<R (*)(A) noexcept> : FunctionTraits<R (*)(A)> {
};
template <typename R, typename A, typename B> struct FunctionTraits<R (*)(A, B)> {
    using Result = R;
    using Argument = A;
    using Second = B;
};
template <typename R, typename A, typename B> struct FunctionTraits<R (*)(A, B) noexcept>
    : FunctionTraits<R (*)(A, B)> {
};

// A void result gives a default TypeDesc without touching Codec; other results are described
// without their reference and const.
template <typename R> TypeDesc DescribeResult()
{
    if constexpr (std::is_void_v<R>)
        return {};
    else
        return Codec<std::remove_cvref_t<R>>::Describe();
}

/// One argument converted from a Value; none gives the type's default.
template <typename Argument> bool ConvertArgument(std::remove_cvref_t<Argument>& converted, const Value& argument)
{
    // A none argument leaves `converted` as the caller set it up, which is value-initialised at
    // the call sites here: an int parameter then receives 0.
    return argument.IsNone() || Codec<std::remove_cvref_t<Argument>>::FromValue(converted, argument);
}

/// The two arguments of a two-parameter method, passed as a list of two Values (none: defaults).
template <typename Argument, typename Second> struct ArgumentPair {
    std::remove_cvref_t<Argument> first{};
    std::remove_cvref_t<Second> second{};
    bool Read(const Value& argument)
    {
        // With no argument at all, both parameters keep their value-initialised defaults and the
        // call goes ahead.
        if (argument.IsNone()) return true;
        const Value::List* list = argument.Get<Value::List>();
        // The size is tested before indexing, so a list of one or three Values is refused. An
        // element may itself be none: the list (5, none) passes 5 and the second parameter's
        // default.
        return list && list->size() == 2 && ConvertArgument<Argument>(first, (*list)[0]) &&
               ConvertArgument<Second>(second, (*list)[1]);
    }
};

/// Calls `call(argument)` (or `call()`, or `call(a, b)` from a list of two), converting the Value
/// arguments and the result.
template <typename Argument, typename Second, typename Result, typename Call>
bool InvokeWith(Call&& call, const Value& argument, Value& out)
{
    // The arguments arrive here as named locals, so the target sees lvalues. A method taking a
    // non-const reference can bind to them, but what it writes there goes to the temporary and is
    // lost when InvokeWith returns.
    auto finish = [&](auto&&... args) {
        if constexpr (std::is_void_v<Result>) {
            call(args...);
            // Overwrites whatever `out` held, so a caller cannot mistake an earlier value for the
            // result of a void call.
            out = Value();
        } else {
            out = Codec<std::remove_cvref_t<Result>>::ToValue(call(args...));
        }
    };
    if constexpr (std::is_void_v<Argument>) {
        finish();
    } else if constexpr (std::is_void_v<Second>) {
        std::remove_cvref_t<Argument> converted{};
        // A failed conversion returns before `finish`, so the target has not run and `out` is
        // unchanged.
        if (!ConvertArgument<Argument>(converted, argument)) return false;
        finish(converted);
    } else {
        ArgumentPair<Argument, Second> pair;
        if (!pair.Read(argument)) return false;
        finish(pair.first, pair.second);
    }
    // True means that the call was made; it says nothing about what the method itself answered.
    return true;
}

// A dry run of the conversions InvokeWith makes, into temporaries and without calling the target.
// Both go through ConvertArgument and ArgumentPair, which keeps their answers in step; a change to
// one conversion path must reach the other.
template <typename Argument, typename Second> bool AcceptsArgument(const Value& argument)
{
    if constexpr (std::is_void_v<Argument>)
        return true;
    else if constexpr (std::is_void_v<Second>) {
        std::remove_cvref_t<Argument> converted{};
        return ConvertArgument<Argument>(converted, argument);
    } else
        return ArgumentPair<Argument, Second>().Read(argument);
}

std::string RegisteredName(const char* spelled);

} // namespace reflect_detail

/// Adds members to a type's registry entry; made by the REFLECT_* macros (or by hand with Begin).
template <typename T> class TypeBuilder {
public:
    /// Claims the registry entry of T under `name` with the given base (void for none).
    template <typename Base> static TypeBuilder Begin(const std::string& name, bool valueType)
    {
        Registry& registry = Registry::Instance();
        TypeInfo* entry = registry.Entry(typeid(T));
        // The null entry turns each later call on this builder into a no-op, so a refused
        // registration adds nothing to the entry that was claimed first.
        if (!registry.Claim(entry, name)) return TypeBuilder(nullptr);
        entry->valueType = valueType;
        if constexpr (!std::is_void_v<Base>) {
            static_assert(std::is_base_of_v<Base, T>, "the base must be a base class of the type");
            // The base may register later than this type: Entry makes its record on request, and
            // the registry holds it through a unique_ptr, so this address stays good once the base
            // fills it in.
            entry->base = registry.Entry(typeid(Base));
            // The void pointer must go back to T before the cast to Base. With several base
            // classes Base can lie at another address inside T, and a direct cast from void would
            // miss that offset.
            entry->upcast = [](void* p) -> void* { return static_cast<Base*>(static_cast<T*>(p)); };
        }
        if constexpr (std::is_base_of_v<Object, T>) {
            // The dynamic_cast answers null for an object that is not a T. On success the pointer
            // is a T, not an Object, which is what the member lambdas cast from.
            entry->fromObject = [](Object* o) -> void* { return dynamic_cast<T*>(o); };
            if constexpr (std::is_base_of_v<Component, T>) {
                entry->isComponent = true;
                // An abstract component, or one without a reachable default constructor, can still
                // be registered; it only gets no factory, and CreateComponent answers null for it.
                if constexpr (!std::is_abstract_v<T> && std::is_default_constructible_v<T>)
                    entry->createComponent = [] { return std::unique_ptr<Component>(T::template MakeComponent<T>()); };
            }
        } else if constexpr (!std::is_abstract_v<T> && std::is_default_constructible_v<T>) {
            // The shared_ptr keeps the deleter made for T when cast to void, so the instance is
            // still destroyed as a T. Types derived from Object never get this factory.
            entry->createInstance = [] { return std::static_pointer_cast<void>(std::make_shared<T>()); };
        }
        return TypeBuilder(entry);
    }

    bool IsValid() const { return entry != nullptr; }

    // C may be a base of T, because naming an inherited field through the derived class still
    // yields a pointer to a member of the base. Applying it to a T pointer reaches the right field
    // in both cases.
    template <typename U, typename C> TypeBuilder& Field(std::string name, U C::*member)
    {
        if (!entry) return *this; // a refused (duplicate) registration
        static_assert(std::is_base_of_v<C, T>, "the field must belong to the type or a base");
        static_assert(!std::is_function_v<U>, "use Method for member functions");
        static_assert(!std::is_const_v<U>, "a const field cannot be written");
        MemberInfo& m = AddMember(entry->fields, std::move(name), MemberInfo::Kind::Field, Codec<U>::Describe(), false);
        m.get = [member](const void* p) { return Codec<U>::ToValue(static_cast<const T*>(p)->*member); };
        // The codec writes straight into the field, and its false result becomes the error text in
        // MemberInfo::Set.
        m.set = [member](void* p, const Value& v) { return Codec<U>::FromValue(static_cast<T*>(p)->*member, v); };
        m.setJson = [member](void* p, const Json& j, LoadContext& c) {
            Codec<U>::FromJson(static_cast<T*>(p)->*member, j, c);
        };
        // Runs before any object exists, so it reads into a scratch value that is then dropped.
        // Using the same codec as setJson makes the check and the real write apply the same
        // conversion.
        m.checkJson = [](const Json& j, LoadContext& c) {
            U scratch{};
            Codec<U>::FromJson(scratch, j, c);
        };
        // These two split loading into one decode and many writes. For a type that cannot be
        // copied, such as one holding a unique_ptr, both stay unset and SameForEveryInstance
        // answers false.
        if constexpr (std::is_copy_assignable_v<U>) {
            m.decodeJson = [](const Json& j, LoadContext& c) -> std::shared_ptr<const void> {
                auto read = std::make_shared<U>();
                Codec<U>::FromJson(*read, j, c);
                return read;
            };
            m.writeDecoded = [member](void* p, const void* d) {
                // The cast back to U is unchecked, so `d` must come from the decodeJson of this
                // same member. Assigning a copy leaves the shared decoded value intact for the
                // next instance.
                static_cast<T*>(p)->*member = *static_cast<const U*>(d);
            };
        }
        // Goes through the codec instead of plain assignment so that the clone context reaches it.
        m.copy = [member](void* d, const void* s, CloneContext& c) {
            Codec<U>::Copy(static_cast<T*>(d)->*member, static_cast<const T*>(s)->*member, c);
        };
        return *this;
    }

    /// A number field that assets and reflection set only within [min, max]: a value outside fails
    /// the asset naming the field, and a reflected write of one is refused.
    template <typename U, typename C>
    requires(std::is_arithmetic_v<U> && !std::is_same_v<U, bool>) TypeBuilder& Field(std::string name, U C::*member,
                                                                                     std::type_identity_t<U> min,
                                                                                     std::type_identity_t<U> max)
    {
        // Starts as a plain field, then replaces the functions that take unchecked input. The
        // inherited get and copy stay as they are, and so does writeDecoded, since decodeJson
        // below has already applied the limits. The limits are not deduced, so plain 0 and 1 work
        // for a float field.
        Field(std::move(name), member);
        if (!entry) return *this;
        // Relies on the null test above and on the plain overload having just appended this member
        // at the end.
        MemberInfo& m = entry->fields.back();
        auto read = [min, max](const Json& j, LoadContext& c) {
            U value{};
            Codec<U>::FromJson(value, j, c);
            // Both limits are allowed: with 0 to 1, both 0 and 1 pass and 1.5 fails. The negated
            // form also refuses NaN, for which both comparisons are false; testing for below min
            // or above max would let it through.
            if (!(value >= min && value <= max))
                c.Fail(DescribeJson(j) + " is out of range (" + Value(min).ToString() + " to " + Value(max).ToString() +
                       ")");
            return value;
        };
        m.set = [member, min, max](void* p, const Value& v) {
            // Converts into a local first, so a refused value leaves the field as it was. Writing
            // 1.5 to a field limited to 0 to 1 answers false and changes nothing.
            U value{};
            if (!Codec<U>::FromValue(value, v) || !(value >= min && value <= max)) return false;
            static_cast<T*>(p)->*member = value;
            return true;
        };
        m.setJson = [member, read](void* p, const Json& j, LoadContext& c) {
            // An out-of-range value throws inside `read`, before the assignment takes place.
            static_cast<T*>(p)->*member = read(j, c);
        };
        m.checkJson = [read](const Json& j, LoadContext& c) { read(j, c); };
        m.decodeJson = [read](const Json& j, LoadContext& c) -> std::shared_ptr<const void> {
            return std::make_shared<U>(read(j, c));
        };
        return *this;
    }

    // The accessors ignore the object pointer and use the captured address, so the variable must
    // live as long as the registry entry. No JSON functions are set, which makes MemberInfo reject
    // the field in assets.
    template <typename U> TypeBuilder& StaticField(std::string name, U* variable)
    {
        if (!entry) return *this; // a refused (duplicate) registration
        MemberInfo& m = AddMember(entry->fields, std::move(name), MemberInfo::Kind::Field, Codec<U>::Describe(), true);
        m.get = [variable](const void*) { return Codec<U>::ToValue(*variable); };
        // A const variable gets no setter, and MemberInfo::Set reports it as read-only.
        if constexpr (!std::is_const_v<U>)
            m.set = [variable](void*, const Value& v) { return Codec<U>::FromValue(*variable, v); };
        return *this;
    }

    /// A read-only property: a const member function or a callable taking the object.
    template <typename G> TypeBuilder& Property(std::string name, G getter)
    {
        if (!entry) return *this; // a refused (duplicate) registration
        AddProperty(std::move(name), std::move(getter));
        return *this;
    }
    /// A property with a setter taking the getter's type (a member function or a callable (T&, value)).
    template <typename G, typename S> TypeBuilder& Property(std::string name, G getter, S setter)
    {
        if (!entry) return *this; // a refused (duplicate) registration
        using R = PropertyType<G>;
        MemberInfo& m = AddProperty(std::move(name), std::move(getter));
        m.set = [setter](void* p, const Value& v) {
            // The setter must not see a half-converted value, so conversion goes into a local and
            // the setter runs only after it succeeds.
            R value{};
            if (!Codec<R>::FromValue(value, v)) return false;
            std::invoke(setter, *static_cast<T*>(p), std::move(value));
            return true;
        };
        m.setJson = [setter](void* p, const Json& j, LoadContext& c) {
            R value{};
            Codec<R>::FromJson(value, j, c);
            // The JSON is read in both passes so that faults are reported, but the setter runs
            // only outside the checking pass, when there is an object to call it on.
            if (!c.Checking()) std::invoke(setter, *static_cast<T*>(p), std::move(value));
        };
        m.checkJson = [](const Json& j, LoadContext& c) {
            R value{};
            Codec<R>::FromJson(value, j, c);
        };
        if constexpr (std::is_copy_constructible_v<R>) {
            m.decodeJson = [](const Json& j, LoadContext& c) -> std::shared_ptr<const void> {
                auto read = std::make_shared<R>();
                Codec<R>::FromJson(*read, j, c);
                return read;
            };
            m.writeDecoded = [setter](void* p, const void* d) {
                // The setter gets its own copy because the decoded value is shared between
                // instances. A setter that takes its parameter by value can then move from it
                // without emptying the value for the next instance.
                std::invoke(setter, *static_cast<T*>(p), R(*static_cast<const R*>(d)));
            };
        }
        return *this;
    }

    // Called without an object, and left without JSON functions, so assets cannot set static
    // properties even when a setter is present.
    template <typename G> TypeBuilder& StaticProperty(std::string name, G getter)
    {
        if (!entry) return *this; // a refused (duplicate) registration
        using R = std::remove_cvref_t<std::invoke_result_t<G>>;
        MemberInfo& m =
            AddMember(entry->properties, std::move(name), MemberInfo::Kind::Property, Codec<R>::Describe(), true);
        m.get = [getter](const void*) { return Codec<R>::ToValue(std::invoke(getter)); };
        return *this;
    }
    template <typename G, typename S> TypeBuilder& StaticProperty(std::string name, G getter, S setter)
    {
        if (!entry) return *this; // a refused (duplicate) registration
        using R = std::remove_cvref_t<std::invoke_result_t<G>>;
        // The getter can be moved away here because R depends only on its type. The read-only
        // overload appends the entry, and back() then finds it to add the setter.
        StaticProperty(std::move(name), std::move(getter));
        MemberInfo& m = entry->properties.back();
        m.set = [setter](void*, const Value& v) {
            R value{};
            if (!Codec<R>::FromValue(value, v)) return false;
            std::invoke(setter, std::move(value));
            return true;
        };
        return *this;
    }

    /// A member function with no parameter, one or two (called with a list of two Values).
    template <typename F> TypeBuilder& Method(std::string name, F method)
    {
        if (!entry) return *this; // a refused (duplicate) registration
        using Traits = reflect_detail::MethodTraits<F>;
        using Argument = typename Traits::Argument;
        using Second = typename Traits::Second;
        using Result = typename Traits::Result;
        static_assert(std::is_base_of_v<typename Traits::Class, T>, "the method must belong to the type or a base");
        MethodInfo& m = AddMethod<Argument, Second, Result>(std::move(name), false);
        // The object pointer is not tested here: MethodInfo::Invoke refuses an instance of the
        // wrong type before it gets this far.
        m.invoke = [method](void* p, const Value& argument, Value& out) {
            T* self = static_cast<T*>(p);
            // decltype(auto) passes a returned reference through unchanged, so the codec reads the
            // original object and no extra copy is made first.
            return reflect_detail::InvokeWith<Argument, Second, Result>(
                [&](auto&&... args) -> decltype(auto) { return (self->*method)(args...); }, argument, out);
        };
        return *this;
    }

    /// A free or static function with no parameter, one or two.
    template <typename F> TypeBuilder& StaticMethod(std::string name, F function)
    {
        if (!entry) return *this; // a refused (duplicate) registration
        using Traits = reflect_detail::FunctionTraits<F>;
        using Argument = typename Traits::Argument;
        using Second = typename Traits::Second;
        using Result = typename Traits::Result;
        MethodInfo& m = AddMethod<Argument, Second, Result>(std::move(name), true);
        // The object pointer is ignored; MethodInfo::Invoke passes null for static methods.
        m.invoke = [function](void*, const Value& argument, Value& out) {
            return reflect_detail::InvokeWith<Argument, Second, Result>(
                [&](auto&&... args) -> decltype(auto) { return function(args...); }, argument, out);
        };
        return *this;
    }

private:
    // Private, so builders come from Begin, which has either claimed the entry or passes null.
    explicit TypeBuilder(TypeInfo* e) : entry(e) {}

    // Getters are called on a const object when they allow it.
    template <typename G> static constexpr bool ConstGetter = std::is_invocable_v<G, const T&>;
    // Only the chosen invoke_result has its ::type taken, so a getter that cannot take a const
    // object does not break the compile. References and const are dropped: a getter returning
    // const std::string& gives std::string.
    template <typename G> using PropertyType = std::remove_cvref_t<
        typename std::conditional_t<ConstGetter<G>, std::invoke_result<G, const T&>, std::invoke_result<G, T&>>::type>;

    template <typename G> MemberInfo& AddProperty(std::string name, G getter)
    {
        using R = PropertyType<G>;
        MemberInfo& m =
            AddMember(entry->properties, std::move(name), MemberInfo::Kind::Property, Codec<R>::Describe(), false);
        // Prefers the const call. The const_cast serves only getters that need a mutable object,
        // and MemberInfo::Get starts from a non-const pointer, so the cast merely restores what
        // the signature took away.
        m.get = [getter](const void* p) {
            if constexpr (ConstGetter<G>)
                return Codec<R>::ToValue(std::invoke(getter, *static_cast<const T*>(p)));
            else
                return Codec<R>::ToValue(std::invoke(getter, *static_cast<T*>(const_cast<void*>(p))));
        };
        return m;
    }

    MemberInfo& AddMember(std::deque<MemberInfo>& list, std::string name, MemberInfo::Kind kind, TypeDesc desc,
                          bool isStatic)
    {
        // A deque keeps references to existing elements valid when it grows at the end. The
        // reference returned here, and member pointers handed out by lookups, would dangle with a
        // vector.
        MemberInfo& m = list.emplace_back();
        m.name = std::move(name);
        m.kind = kind;
        m.type = std::move(desc);
        m.isStatic = isStatic;
        // The owner is the type doing the registration, even for a field inherited from a base.
        // Instances are cast to this type before the lambdas run, matching their cast to T.
        m.owner = entry;
        return m;
    }

    // Fills in all but `invoke`, which the caller must set, since only the caller knows whether an
    // object is needed. The parameter list ends up with zero, one or two entries, in call order.
    template <typename Argument, typename Second, typename Result>
    MethodInfo& AddMethod(std::string name, bool isStatic)
    {
        MethodInfo& m = entry->methods.emplace_back();
        m.name = std::move(name);
        m.isStatic = isStatic;
        m.owner = entry;
        if constexpr (!std::is_void_v<Argument>)
            m.parameters.push_back(Codec<std::remove_cvref_t<Argument>>::Describe());
        if constexpr (!std::is_void_v<Second>) m.parameters.push_back(Codec<std::remove_cvref_t<Second>>::Describe());
        m.result = reflect_detail::DescribeResult<Result>();
        // Captures nothing: the argument types are fixed by the template, so a Value can be tested
        // without an object or the method.
        m.accepts = [](const Value& argument) { return reflect_detail::AcceptsArgument<Argument, Second>(argument); };
        return m;
    }

    // Null after a refused registration; each registering method tests it first.
    TypeInfo* entry;
};

/// Adds named values to an enum's registry entry.
template <typename E> class EnumBuilder {
public:
    // Claims the entry as TypeBuilder does, but has no base or factory to record. Marking it as a
    // value type puts enums alongside plain structs held by value.
    static EnumBuilder Begin(const std::string& name)
    {
        static_assert(std::is_enum_v<E>);
        Registry& registry = Registry::Instance();
        TypeInfo* entry = registry.Entry(typeid(E));
        if (!registry.Claim(entry, name)) return EnumBuilder(nullptr);
        entry->isEnum = true;
        entry->valueType = true;
        return EnumBuilder(entry);
    }
    bool IsValid() const { return entry != nullptr; }
    EnumBuilder& Value(std::string name, E value)
    {
        if (!entry) return *this; // a refused (duplicate) registration
        // The order of calls matters when two names share a number: TypeInfo::EnumName answers the
        // one added first, while EnumValue finds both names.
        entry->enumEntries.push_back({std::move(name), static_cast<std::int64_t>(value)});
        return *this;
    }

private:
    explicit EnumBuilder(TypeInfo* e) : entry(e) {}
    TypeInfo* entry;
};

/// Runs a type's registration body once, at static-initialisation time.
template <typename T, typename Base = void> struct TypeRegistrar {
    // The base comes from the template argument and is linked by Begin, so the body sees a builder
    // whose entry already knows its name and base.
    TypeRegistrar(const char* spelled, bool valueType, void (*body)(TypeBuilder<T>&))
    {
        auto builder = TypeBuilder<T>::template Begin<Base>(reflect_detail::RegisteredName(spelled), valueType);
        // Skipping the body on a refused claim avoids building member descriptions that would be
        // thrown away.
        if (builder.IsValid()) body(builder);
    }
};
// Follows the same steps as TypeRegistrar for enums: work out the name, claim the entry, then let
// the body add the values.
template <typename E> struct EnumRegistrar {
    EnumRegistrar(const char* spelled, void (*body)(EnumBuilder<E>&))
    {
        auto builder = EnumBuilder<E>::Begin(reflect_detail::RegisteredName(spelled));
        if (builder.IsValid()) body(builder);
    }
};

} // namespace engine

// Pasting takes two steps because ## does not expand its operands. The outer macro expands
// __COUNTER__ first, giving names such as reflectRegistrar0; one step would paste the word
// __COUNTER__ itself, and two registrations in a file would clash.
#define ENGINE_REFLECT_JOIN2(a, b) a##b
#define ENGINE_REFLECT_JOIN(a, b) ENGINE_REFLECT_JOIN2(a, b)

/// Registers a class (with an optional registered base); the braces that follow fill `type`.
#define REFLECT_TYPE(T, ...)                                                                                           \
    void ReflectRegister(::engine::TypeBuilder<T>&);                                                                   \
    static const ::engine::TypeRegistrar<T __VA_OPT__(, ) __VA_ARGS__> ENGINE_REFLECT_JOIN(                            \
        reflectRegistrar, __COUNTER__)(#T, false, &ReflectRegister);                                                   \
    void ReflectRegister([[maybe_unused]] ::engine::TypeBuilder<T>& type)

/// Registers a plain struct held by value in fields and lists (copied, never shared).
#define REFLECT_VALUE_TYPE(T)                                                                                          \
    void ReflectRegister(::engine::TypeBuilder<T>&);                                                                   \
    static const ::engine::TypeRegistrar<T> ENGINE_REFLECT_JOIN(reflectRegistrar, __COUNTER__)(#T, true,               \
                                                                                               &ReflectRegister);      \
    void ReflectRegister([[maybe_unused]] ::engine::TypeBuilder<T>& type)

/// Registers an enum; the braces that follow name its values with type.Value("Name", E::Name).
#define REFLECT_ENUM(E)                                                                                                \
    void ReflectRegister(::engine::EnumBuilder<E>&);                                                                   \
    static const ::engine::EnumRegistrar<E> ENGINE_REFLECT_JOIN(reflectRegistrar, __COUNTER__)(#E, &ReflectRegister);  \
    void ReflectRegister([[maybe_unused]] ::engine::EnumBuilder<E>& type)

/// Inside a class: lets its REFLECT_TYPE body register private members.
#define REFLECT_ACCESS(T) friend void ReflectRegister(::engine::TypeBuilder<T>&)
