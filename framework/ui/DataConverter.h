#pragma once
#include <optional>
#include <string>

#include "engine/reflect/Value.h"

namespace Tandem {

/// How a bound value is converted before it is written: unchanged, as text through `format`, as a
/// number (its text parsed; `defaultValue` when it does not parse), or as a boolean.
struct DataConverter {
    enum class Type { None = 0, String = 1, Int = 2, Long = 3, Float = 4, Double = 5, Bool = 6, NotBool = 7 };

    Type type = Type::None;
    std::string format = "{0}";
    double defaultValue = 0.0;

    engine::Value Convert(const engine::Value& data) const { return Convert(data, type); }
    engine::Value Convert(const engine::Value& data, Type as) const;

    /// `format` filled with the value, numbers kept as numbers ("{0:f2}" with 1.5 gives "1.50");
    /// none when `format` is no format.
    static std::optional<std::string> FormatValue(const std::string& format, const engine::Value& data);

private:
    engine::Value ToText(const engine::Value& data) const;
    bool ToBool(const engine::Value& data) const;
};

} // namespace Tandem
