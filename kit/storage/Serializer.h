#pragma once
#include <concepts>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace Corvid {

/// What marks a type as serialisable: a specialisation of Serializer<T> that turns a T into the
/// bytes of a file and back. The kit knows no format of its own; the framework's binary object
/// format specialises it for the records it knows. Both directions answer none, with the reason
/// in `error`, when they cannot (a value the format cannot hold, bytes that do not hold a T).
template <typename T> struct Serializer {
};

template <typename T>
concept Serializable = requires(const T& value, const std::vector<std::uint8_t>& bytes, std::string& error)
{
    {
        Serializer<T>::Serialize(value, error)
        } -> std::same_as<std::optional<std::vector<std::uint8_t>>>;
    {
        Serializer<T>::Deserialize(bytes, error)
        } -> std::same_as<std::optional<T>>;
};

} // namespace Corvid
