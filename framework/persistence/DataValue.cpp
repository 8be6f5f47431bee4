/*
 * Turns boxed table values into one-line text for listings and log messages. std::visit picks an
 * overload of one of two function objects by the type held: one answers the type's name, the other
 * its contents, with floating-point parts going through Shortest and strings through QuotedText. A
 * type added to DataValue needs an overload in both, or the visit fails to compile or lands on
 * another overload by conversion. StoredValue calls WarnWrongType when an entry holds a type its
 * caller did not ask for.
 */
#include "framework/persistence/DataValue.h"

#include "engine/compat/Charconv.h"
#include <cstdio>

#include "engine/log/Log.h"

namespace Tandem {
namespace {

// Without a precision, std::to_chars writes the fewest digits that read back to the same F. A
// float must stay a float on the way here: 0.1f gives 0.1, but widened to double it would give
// 0.10000000149011612.
template <typename F> std::string Shortest(F value)
{
    // A double takes at most 24 characters in this form, so the error code is not looked at. No
    // terminator is written; result.ptr marks the end.
    char buffer[32];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

struct TypeName {
    std::string_view operator()(std::monostate) const { return "Null"; }
    std::string_view operator()(std::int32_t) const { return "Int32"; }
    std::string_view operator()(std::int64_t) const { return "Int64"; }
    std::string_view operator()(float) const { return "Single"; }
    std::string_view operator()(double) const { return "Double"; }
    std::string_view operator()(bool) const { return "Boolean"; }
    std::string_view operator()(const std::string&) const { return "String"; }
    std::string_view operator()(const engine::Color&) const { return "Color"; }
    std::string_view operator()(const engine::Vector2&) const { return "Vector2"; }
    std::string_view operator()(const engine::Vector3&) const { return "Vector3"; }
    std::string_view operator()(const SecuredInt&) const { return "SecuredInt"; }
    std::string_view operator()(const SecuredLong&) const { return "SecuredLong"; }
    std::string_view operator()(const SecuredFloat&) const { return "SecuredFloat"; }
    std::string_view operator()(const SecuredDouble&) const { return "SecuredDouble"; }
    std::string_view operator()(const GameData&) const { return "GameData"; }
};

struct Text {
    std::string operator()(std::monostate) const { return "null"; }
    std::string operator()(std::int32_t v) const { return std::to_string(v); }
    std::string operator()(std::int64_t v) const { return std::to_string(v); }
    std::string operator()(float v) const { return Shortest(v); }
    std::string operator()(double v) const { return Shortest(v); }
    std::string operator()(bool v) const { return v ? "true" : "false"; }
    std::string operator()(const std::string& v) const { return QuotedText(v); }
    std::string operator()(const engine::Color& c) const
    {
        return "(" + Shortest(c.r) + ", " + Shortest(c.g) + ", " + Shortest(c.b) + ", " + Shortest(c.a) + ")";
    }
    std::string operator()(const engine::Vector2& v) const { return "(" + Shortest(v.x) + ", " + Shortest(v.y) + ")"; }
    std::string operator()(const engine::Vector3& v) const
    {
        return "(" + Shortest(v.x) + ", " + Shortest(v.y) + ", " + Shortest(v.z) + ")";
    }
    // Secured values print as plain numbers, so a SecuredInt of 5 reads like an Int32 of 5;
    // DataValueTypeName tells them apart.
    std::string operator()(const SecuredInt& v) const { return std::to_string(v.Value()); }
    std::string operator()(const SecuredLong& v) const { return std::to_string(v.Value()); }
    std::string operator()(const SecuredFloat& v) const { return Shortest(v.Value()); }
    std::string operator()(const SecuredDouble& v) const { return Shortest(v.Value()); }
    std::string operator()(const GameData& g) const
    {
        std::string text = "HintIndex=" + std::to_string(g.HintIndex) + " sectorColors=[";
        // A HintIndex of -1 with colours 3 and 0 gives HintIndex=-1 sectorColors=[3, 0].
        for (std::size_t i = 0; i < g.sectorColors.size(); ++i)
            text += (i ? ", " : "") + std::to_string(g.sectorColors[i]);
        return text + "]";
    }
};

} // namespace

std::string_view DataValueTypeName(const DataValue& value) { return std::visit(TypeName{}, value); }

std::string DataValueText(const DataValue& value) { return std::visit(Text{}, value); }

std::string QuotedText(std::string_view text)
{
    std::string quoted = "\"";
    for (char c : text) {
        switch (c) {
        case '"': quoted += "\\\""; break;
        case '\\': quoted += "\\\\"; break;
        case '\n': quoted += "\\n"; break;
        case '\r': quoted += "\\r"; break;
        case '\t': quoted += "\\t"; break;
        default:
            // Where char is signed, bytes from 0x80 up are negative and would pass as below 0x20;
            // the cast keeps UTF-8 text from being escaped byte by byte.
            if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) {
                char escape[8];
                std::snprintf(escape, sizeof escape, "\\x%02X", static_cast<unsigned char>(c));
                quoted += escape;
            } else {
                quoted += c;
            }
        }
    }
    return quoted + "\"";
}

namespace data_value_detail {

// Names the stored type, not the value; the key is quoted so that a line break in it cannot split
// the log line.
void WarnWrongType(const std::string& key, const DataValue& stored, std::string_view wanted)
{
    engine::Log::Warning("Data entry " + QuotedText(key) + " holds a " + std::string(DataValueTypeName(stored)) +
                         ", not a " + std::string(wanted) + ": using the default");
}

} // namespace data_value_detail

} // namespace Tandem
