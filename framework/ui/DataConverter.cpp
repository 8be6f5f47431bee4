#include "framework/ui/DataConverter.h"

#include "engine/compat/Charconv.h"
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>

#include "engine/log/Log.h"
#include "engine/reflect/Reflect.h"
#include "engine/text/Format.h"
#include "engine/text/NumberText.h"

namespace Tandem {
namespace {

/// `defaultValue` as a T, held inside T's range.
template <typename T> T FromDefault(double value)
{
    if constexpr (std::is_integral_v<T>) {
        // NaN is the one value unequal to itself; converting it to an integer would be undefined.
        if (!(value == value)) return 0;
        const double low = static_cast<double>(std::numeric_limits<T>::min());
        const double high = static_cast<double>(std::numeric_limits<T>::max());
        // The fraction is cut toward zero after clamping. For a 32-bit T, -2.7 gives -2 and
        // 3000000000 gives 2147483647.
        return static_cast<T>(std::trunc(std::clamp(value, low, high)));
    } else {
        return static_cast<T>(value);
    }
}

/// Data already held as exactly T stays; anything else goes through its text, so a float handed
/// to a double is the number its text shows (0.1, not 0.10000000149011612) and a double too large
/// for a float is the default, not infinity.
template <typename T> engine::Value ToNumber(const engine::Value& data, double defaultValue)
{
    if constexpr (std::is_integral_v<T>) {
        // Integers are held as 64 bits: one inside T's range is exactly what its text parses to.
        if (const auto* i = data.Get<std::int64_t>())
            if (*i >= std::numeric_limits<T>::min() && *i <= std::numeric_limits<T>::max())
                return engine::Value(static_cast<T>(*i));
    } else {
        const bool single = std::is_same_v<T, float>;
        if (const auto* d = data.Get<double>(); d && data.SinglePrecision() == single)
            return engine::Value(static_cast<T>(*d));
    }
    const std::optional<T> parsed = engine::ParseNumber<T>(data.ToString());
    return engine::Value(parsed ? *parsed : FromDefault<T>(defaultValue));
}

} // namespace

std::optional<std::string> DataConverter::FormatValue(const std::string& format, const engine::Value& data)
{
    // Numbers stay numbers, so "{0:f2}" and "{0:000}" format them as numbers.
    if (const auto* i = data.Get<std::int64_t>()) return engine::TryFormat(format, *i);
    if (const auto* d = data.Get<double>())
        // A value that came from a float formats as the float, in its short form.
        return static_cast<double>(static_cast<float>(*d)) == *d ? engine::TryFormat(format, static_cast<float>(*d))
                                                                 : engine::TryFormat(format, *d);
    return engine::TryFormat(format, data.ToString());
}

engine::Value DataConverter::ToText(const engine::Value& data) const
{
    const std::optional<std::string> text = FormatValue(format, data);
    if (!text) {
        engine::Log::Error("DataConverter: \"" + format + "\" is not a format; the value is written as it is");
        return engine::Value(data.ToString());
    }
    return engine::Value(*text);
}

bool DataConverter::ToBool(const engine::Value& data) const
{
    if (const auto* b = data.Get<bool>()) return *b;
    if (const auto* i = data.Get<std::int64_t>()) return *i != 0;
    if (const auto* d = data.Get<double>()) return *d != 0.0;
    if (const auto* s = data.Get<std::string>()) {
        const std::optional<std::int32_t> parsed = engine::ParseNumber<std::int32_t>(*s);
        return parsed ? *parsed != 0 : FromDefault<std::int32_t>(defaultValue) != 0;
    }
    // A destroyed object is none too.
    if (data.GetKind() == engine::Value::Kind::Object) return data.ToObject() != nullptr;
    return !data.IsNone();
}

engine::Value DataConverter::Convert(const engine::Value& data, Type as) const
{
    switch (as) {
    case Type::String: return ToText(data);
    case Type::Int: return ToNumber<std::int32_t>(data, defaultValue);
    case Type::Long: return ToNumber<std::int64_t>(data, defaultValue);
    case Type::Float: return ToNumber<float>(data, defaultValue);
    case Type::Double: return ToNumber<double>(data, defaultValue);
    case Type::Bool: return engine::Value(ToBool(data));
    case Type::NotBool: return engine::Value(!ToBool(data));
    // None leaves the switch, and the data is handed on unconverted.
    case Type::None: break;
    }
    return data;
}

REFLECT_ENUM(DataConverter::Type)
{
    // A new enumerator needs an entry here to be known by name, and a case in Convert, or its data
    // passes through unchanged.
    type.Value("None", DataConverter::Type::None)
        .Value("String", DataConverter::Type::String)
        .Value("Int", DataConverter::Type::Int)
        .Value("Long", DataConverter::Type::Long)
        .Value("Float", DataConverter::Type::Float)
        .Value("Double", DataConverter::Type::Double)
        .Value("Bool", DataConverter::Type::Bool)
        .Value("NotBool", DataConverter::Type::NotBool);
}

REFLECT_VALUE_TYPE(DataConverter)
{
    type.Field("type", &DataConverter::type)
        .Field("format", &DataConverter::format)
        .Field("defaultValue", &DataConverter::defaultValue);
}

} // namespace Tandem
