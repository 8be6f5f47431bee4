#pragma once
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "engine/core/Object.h"
#include "engine/math/Color.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector.h"

namespace engine {

class TypeInfo;

/// An asset carried by a value: a configuration asset or a template, shared with the resources cache.
struct AssetValue {
    const TypeInfo* type = nullptr;
    std::shared_ptr<const void> asset;
    std::string name; // known for templates; empty for configuration assets
};

/// A boxed copy of a registered value type (a plain struct such as a range).
struct StructValue {
    const TypeInfo* type = nullptr;
    std::shared_ptr<void> data;
};

/// A run-time value passed through reflection: field reads and writes, method arguments, messages.
/// Numbers are held as int64 or double; a double that came from a float remembers it, so its text
/// form is the short float one ("0.1", not "0.10000000149011612").
class Value {
public:
    enum class Kind {
        None,
        Bool,
        Int,
        Double,
        String,
        Vector2,
        Vector3,
        Color,
        Quaternion,
        Object,
        Asset,
        Struct,
        List
    };
    using List = std::vector<Value>;

    Value() = default;
    Value(std::nullptr_t) {}
    Value(bool v) : data(v) {}
    template <std::integral T>
    requires(!std::same_as<T, bool>) Value(T v) : data(static_cast<std::int64_t>(v)) {}
    Value(float v) : data(static_cast<double>(v)), singlePrecision(true) {}
    Value(double v) : data(v) {}
    Value(const char* v) : data(std::string(v ? v : "")) {}
    Value(std::string v) : data(std::move(v)) {}
    Value(Vector2 v) : data(v) {}
    Value(Vector3 v) : data(v) {}
    Value(Color v) : data(v) {}
    Value(Quaternion v) : data(v) {}
    /// A null object gives none.
    Value(Object* v);
    template <typename T> Value(const Ref<T>& ref) : Value(static_cast<Object*>(ref.Get())) {}
    Value(AssetValue v);
    Value(StructValue v);
    Value(List v) : data(std::move(v)) {}

    Kind GetKind() const { return static_cast<Kind>(data.index()); }
    bool IsNone() const { return GetKind() == Kind::None; }
    /// The value held when it is exactly of that kind (bool, std::int64_t, double, std::string,
    /// Vector2, Vector3, Color, Quaternion, AssetValue, StructValue, List), else none.
    template <typename T> const T* Get() const { return std::get_if<T>(&data); }
    /// A double that came from a float.
    bool SinglePrecision() const { return singlePrecision && GetKind() == Kind::Double; }

    /// Bool; a number is true when not 0; a text "true"/"false" (any case) or an integer text.
    std::optional<bool> ToBool() const;
    /// Int; a double with no fraction; a bool as 0 or 1; a text holding such a number.
    std::optional<std::int64_t> ToInt() const;
    /// Int or double; a bool as 0 or 1; a text holding a number.
    std::optional<double> ToDouble() const;
    /// Vector2; a Vector3 without z; a list of 2 numbers.
    std::optional<Vector2> ToVector2() const;
    /// Vector3; a Vector2 with z = 0; a list of 3 numbers.
    std::optional<Vector3> ToVector3() const;
    /// Color; a text "#RRGGBB[AA]"; a list of 3 or 4 numbers.
    std::optional<Color> ToColor() const;
    /// Quaternion; a Vector3 or a list of 3 numbers as Euler angles in degrees.
    std::optional<Quaternion> ToQuaternion() const;
    /// The object held, or none (also when it has been destroyed since).
    Object* ToObject() const;
    /// The text form: none "", bools "True"/"False", numbers in their shortest exact text, vectors
    /// "(1, 2, 3)", colours "RGBA(1, 0, 0, 1)", objects by name ("null" once destroyed), assets by
    /// name (or type), structs "{min: 0.25, max: 0.75}", lists "[1, 2]".
    std::string ToString() const;

    /// Same kind and content; objects and assets by identity, structs field by field.
    bool operator==(const Value& other) const;

private:
    std::variant<std::monostate, bool, std::int64_t, double, std::string, Vector2, Vector3, Color, Quaternion,
                 Ref<Object>, AssetValue, StructValue, List>
        data;
    bool singlePrecision = false;
};

const char* ValueKindName(Value::Kind kind);

} // namespace engine
