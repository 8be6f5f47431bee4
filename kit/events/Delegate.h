#pragma once
#include <cstdio>
#include <functional>
#include <string>
#include <string_view>
#include <utility>

namespace Corvid {

template <typename Signature> class Delegate;

/// A callable that knows what it calls: a free function, or a member function bound to one
/// receiver. Two delegates are equal when they call the same function on the same receiver, which
/// is what registering, finding duplicates and removing by value need (a std::function cannot be
/// compared). The receiver is not owned; whoever registers it removes it before it goes away.
template <typename R, typename... Args> class Delegate<R(Args...)> {
public:
    using FunctionPointer = R (*)(Args...);

    /// Empty: calling it throws std::bad_function_call.
    Delegate() = default;
    /// A free (or static member) function; a null pointer gives an empty delegate.
    Delegate(FunctionPointer fn) : ops(fn ? &freeOps : nullptr), function(fn) {}

    /// `Delegate<void(int)>::Bind<&Car::OnEvent>(car)`.
    template <auto Method, typename T> static Delegate Bind(T* receiver)
    {
        Delegate d;
        d.ops = &MemberOps<T, Method>::ops;
        d.receiver = const_cast<void*>(static_cast<const void*>(receiver));
        return d;
    }

    R operator()(Args... args) const
    {
        if (!ops) throw std::bad_function_call();
        return ops->call(*this, std::forward<Args>(args)...);
    }

    explicit operator bool() const { return ops != nullptr; }
    /// The bound object; null for free functions and empty delegates.
    const void* Receiver() const { return receiver; }

    bool operator==(const Delegate& other) const
    {
        return ops == other.ops && receiver == other.receiver && function == other.function;
    }

    /// "Car::OnEvent on 0x55d2c4a0" for members, "function 0x4011f0" for free functions.
    std::string ToString() const
    {
        if (!ops) return "null";
        if (function) return "function " + Address(reinterpret_cast<const void*>(function));
        return std::string(ops->name()) + " on " + Address(receiver);
    }

private:
    struct Ops {
        R (*call)(const Delegate&, Args...);
        std::string_view (*name)();
    };

    static R CallFree(const Delegate& d, Args... args) { return d.function(std::forward<Args>(args)...); }
    static std::string_view FreeName() { return "function"; }
    static constexpr Ops freeOps{&CallFree, &FreeName};

    // One Ops object per (receiver type, member): its address is the member's identity.
    template <typename T, auto Method> struct MemberOps {
        static R Call(const Delegate& d, Args... args)
        {
            return std::invoke(Method, static_cast<T*>(d.receiver), std::forward<Args>(args)...);
        }
        static std::string_view Name() { return MemberName(__PRETTY_FUNCTION__); }
        static constexpr Ops ops{&Call, &Name};
    };

    // The compiler's signature text of MemberOps<T, Method>::Name names the member as
    // "Method = &Type::Member" followed by ';' (GCC) or ']' (Clang, where it is the last parameter).
    static std::string_view MemberName(std::string_view signature)
    {
        constexpr std::string_view marker = "Method = ";
        auto start = signature.find(marker);
        if (start == std::string_view::npos) return "member";
        start += marker.size();
        if (start < signature.size() && signature[start] == '&') ++start;
        auto end = signature.find_first_of(";]", start);
        return signature.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
    }

    static std::string Address(const void* p)
    {
        char text[32];
        std::snprintf(text, sizeof text, "%p", p);
        return text;
    }

    const Ops* ops = nullptr;
    void* receiver = nullptr;
    FunctionPointer function = nullptr;
};

} // namespace Corvid
