#pragma once
#include <string>
#include <type_traits>
#include <utility>
#include <variant>

#include "engine/core/Object.h"

namespace engine {

/// What a tween is known by, so that a new request can kill the previous one: nothing, a text, an
/// object, or an object with a text. Compared by value: two ids built from the same object and the
/// same text are one id.
class TweenId {
public:
    TweenId() = default;
    TweenId(const char* text) : value(std::string(text ? text : "")) {}
    TweenId(std::string text) : value(std::move(text)) {}
    template <typename T> TweenId(const T* object) : value(Key(object)) {}
    template <typename T> TweenId(const T* object, std::string text) : value(Pair(Key(object), std::move(text))) {}

    bool IsNone() const { return std::holds_alternative<std::monostate>(value); }
    /// The text part, empty when there is none (for messages).
    std::string Text() const
    {
        if (auto* text = std::get_if<std::string>(&value)) return *text;
        if (auto* pair = std::get_if<Pair>(&value)) return pair->second;
        return {};
    }
    bool operator==(const TweenId& other) const = default;

private:
    using Pair = std::pair<const void*, std::string>;

    /// Engine objects are keyed by their Object address, so a handle typed as the base or as the
    /// derived class names the same object.
    template <typename T> static const void* Key(const T* object)
    {
        if constexpr (std::is_base_of_v<Object, T>)
            return static_cast<const Object*>(object);
        else
            return static_cast<const void*>(object);
    }

    std::variant<std::monostate, std::string, const void*, Pair> value;
};

} // namespace engine
