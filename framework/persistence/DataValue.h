#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <variant>

#include "engine/math/Color.h"
#include "engine/math/Vector.h"
#include "framework/persistence/GameData.h"
#include "framework/persistence/Secured.h"

namespace Tandem {

/// One boxed value of a data file's table: null or one of the types a table may hold.
using DataValue =
    std::variant<std::monostate, std::int32_t, std::int64_t, float, double, bool, std::string, engine::Color,
                 engine::Vector2, engine::Vector3, SecuredInt, SecuredLong, SecuredFloat, SecuredDouble, GameData>;

/// A data file's table.
using DataTable = std::map<std::string, DataValue>;

/// The short name of the value's type, as listings show it ("Int32", "SecuredDouble", "Null").
std::string_view DataValueTypeName(const DataValue& value);
/// The value as one line of text: numbers in their shortest round-trip form, texts quoted and
/// escaped, colours and vectors as "(1, 0.5, 0)".
std::string DataValueText(const DataValue& value);
/// A text in double quotes, with quotes, backslashes and control characters escaped.
std::string QuotedText(std::string_view text);

namespace data_value_detail {
void WarnWrongType(const std::string& key, const DataValue& stored, std::string_view wanted);
} // namespace data_value_detail

/// The value under `key` when it is there and a T. A value of another type (a file edited by
/// hand, or written by another build) is not an error of the reader's making: it warns and
/// answers none, so the caller's default applies instead of a crash.
template <typename T> const T* StoredValue(const DataTable& table, const std::string& key)
{
    auto entry = table.find(key);
    if (entry == table.end()) return nullptr;
    if (const T* value = std::get_if<T>(&entry->second)) return value;
    data_value_detail::WarnWrongType(key, entry->second, DataValueTypeName(DataValue(T{})));
    return nullptr;
}

} // namespace Tandem
