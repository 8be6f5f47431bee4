#include "engine/reflect/Value.h"

#include "engine/compat/Charconv.h"
#include <algorithm>
#include <cctype>
#include <cmath>

#include "engine/reflect/TypeInfo.h"

namespace engine {
namespace {

std::optional<std::int64_t> ParseInteger(const std::string& text)
{
    std::int64_t n = 0;
    const char* begin = text.data();
    const char* end = begin + text.size();
    // std::from_chars does not accept a leading plus sign, so it is stepped over first.
    if (begin != end && *begin == '+') ++begin;
    auto [ptr, ec] = std::from_chars(begin, end, n);
    // The whole text must be used up: "12" parses, while "12 " and "1.5" stop early and are
    // refused. A number too large for 64 bits is reported through ec.
    if (ec != std::errc() || ptr != end || begin == end) return std::nullopt;
    return n;
}

std::optional<double> ParseDouble(const std::string& text)
{
    double d = 0;
    const char* begin = text.data();
    const char* end = begin + text.size();
    if (begin != end && *begin == '+') ++begin;
    auto [ptr, ec] = std::from_chars(begin, end, d);
    if (ec != std::errc() || ptr != end || begin == end) return std::nullopt;
    return d;
}

// Writes the shortest text that reads back to the same number. A float widened to double carries
// extra digits, so single narrows it first: 0.1f prints as "0.1", not "0.10000000149011612".
std::string NumberText(double d, bool single)
{
    char buffer[64];
    auto result = single ? std::to_chars(buffer, buffer + sizeof buffer, static_cast<float>(d))
                         : std::to_chars(buffer, buffer + sizeof buffer, d);
    return std::string(buffer, result.ptr);
}

std::string FloatText(float f) { return NumberText(f, true); }

/// The numbers of a list, when it has exactly `count` of them.
std::optional<std::vector<double>> Numbers(const Value& v, std::size_t minCount, std::size_t maxCount)
{
    const Value::List* list = v.Get<Value::List>();
    if (!list || list->size() < minCount || list->size() > maxCount) return std::nullopt;
    std::vector<double> out;
    for (const Value& item : *list) {
        if (item.GetKind() != Value::Kind::Int && item.GetKind() != Value::Kind::Double) return std::nullopt;
        out.push_back(*item.ToDouble());
    }
    return out;
}

} // namespace

const char* ValueKindName(Value::Kind kind)
{
    switch (kind) {
    case Value::Kind::None: return "none";
    case Value::Kind::Bool: return "bool";
    case Value::Kind::Int: return "int";
    case Value::Kind::Double: return "double";
    case Value::Kind::String: return "string";
    case Value::Kind::Vector2: return "Vector2";
    case Value::Kind::Vector3: return "Vector3";
    case Value::Kind::Color: return "Color";
    case Value::Kind::Quaternion: return "Quaternion";
    case Value::Kind::Object: return "object";
    case Value::Kind::Asset: return "asset";
    case Value::Kind::Struct: return "struct";
    case Value::Kind::List: return "list";
    }
    return "?";
}

// A null pointer leaves data unassigned, so it does not become a value of kind Object. The asset
// and struct constructors below treat their null pointers alike.
Value::Value(Object* v)
{
    if (v) data = Ref<Object>(v);
}

Value::Value(AssetValue v)
{
    if (v.asset) data = std::move(v);
}

// ToString and operator== use the struct's type without a null check, so a StructValue that has
// data must have a type too.
Value::Value(StructValue v)
{
    if (v.data) data = std::move(v);
}

std::optional<bool> Value::ToBool() const
{
    switch (GetKind()) {
    case Kind::Bool: return *Get<bool>();
    case Kind::Int: return *Get<std::int64_t>() != 0;
    case Kind::Double: return *Get<double>() != 0.0;
    case Kind::String: {
        std::string lower = *Get<std::string>();
        // std::tolower is undefined for negative values, so each character goes in as unsigned
        // char. Ignoring case lets the "True" and "False" written by ToString read back.
        std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
        if (lower == "true") return true;
        if (lower == "false") return false;
        // Only whole numbers count here: "2" is true and "0" is false, but "1.5" does not convert
        // although the Double 1.5 does.
        if (auto n = ParseInteger(lower)) return *n != 0;
        return std::nullopt;
    }
    default: return std::nullopt;
    }
}

std::optional<std::int64_t> Value::ToInt() const
{
    // Accepts only whole numbers in range, so 3.0 becomes 3 and 2.5 is refused rather than
    // rounded. The range test has to come before the cast, which is undefined for a double that
    // does not fit.
    auto fromDouble = [](double d) -> std::optional<std::int64_t> {
        // 2^63 is exact as a double; anything at or beyond it does not fit.
        if (!std::isfinite(d) || d != std::trunc(d) || d < -9223372036854775808.0 || d >= 9223372036854775808.0)
            return std::nullopt;
        return static_cast<std::int64_t>(d);
    };
    switch (GetKind()) {
    case Kind::Bool: return *Get<bool>() ? 1 : 0;
    case Kind::Int: return *Get<std::int64_t>();
    case Kind::Double: return fromDouble(*Get<double>());
    case Kind::String: {
        // The integer parse goes first because a double cannot hold every integer above 2^53. The
        // second parse admits forms such as "3.0" and "1e3", which gives 1000. The text
        // "9223372036854775808" overflows the first, parses as 2^63 in the second and is then
        // refused by fromDouble.
        if (auto n = ParseInteger(*Get<std::string>())) return n;
        if (auto d = ParseDouble(*Get<std::string>())) return fromDouble(*d);
        return std::nullopt;
    }
    default: return std::nullopt;
    }
}

std::optional<double> Value::ToDouble() const
{
    switch (GetKind()) {
    case Kind::Bool: return *Get<bool>() ? 1.0 : 0.0;
    case Kind::Int: return static_cast<double>(*Get<std::int64_t>());
    case Kind::Double: return *Get<double>();
    case Kind::String: return ParseDouble(*Get<std::string>());
    default: return std::nullopt;
    }
}

std::optional<Vector2> Value::ToVector2() const
{
    if (auto v = Get<Vector2>()) return *v;
    // Narrowing from Vector3 drops z. A list gets no such leeway and must hold exactly two
    // numbers.
    if (auto v = Get<Vector3>()) return Vector2(v->x, v->y);
    if (auto n = Numbers(*this, 2, 2)) return Vector2(float((*n)[0]), float((*n)[1]));
    return std::nullopt;
}

std::optional<Vector3> Value::ToVector3() const
{
    if (auto v = Get<Vector3>()) return *v;
    if (auto v = Get<Vector2>()) return Vector3(*v);
    if (auto n = Numbers(*this, 3, 3)) return Vector3(float((*n)[0]), float((*n)[1]), float((*n)[2]));
    return std::nullopt;
}

std::optional<Color> Value::ToColor() const
{
    if (auto c = Get<Color>()) return *c;
    if (auto text = Get<std::string>()) {
        Color c;
        // Text without a leading '#' is refused before the parser sees it, so a colour name does
        // not convert.
        if (!text->empty() && (*text)[0] == '#' && Color::TryParseHtml(*text, c)) return c;
        return std::nullopt;
    }
    // Three numbers give an opaque colour, with alpha 1; a fourth sets the alpha.
    if (auto n = Numbers(*this, 3, 4))
        return Color(float((*n)[0]), float((*n)[1]), float((*n)[2]), n->size() == 4 ? float((*n)[3]) : 1.0f);
    return std::nullopt;
}

std::optional<Quaternion> Value::ToQuaternion() const
{
    if (auto q = Get<Quaternion>()) return *q;
    // A Vector3 or a list of three numbers is read as Euler angles. ToVector3 would also widen a
    // Vector2, so that kind is excluded explicitly. A list of four numbers is not taken as
    // quaternion components and gives nullopt.
    if (auto euler = ToVector3(); euler && GetKind() != Kind::Vector2) return Quaternion::Euler(*euler);
    return std::nullopt;
}

Object* Value::ToObject() const
{
    auto ref = Get<Ref<Object>>();
    // Null stands both for a value of another kind and for a reference that yields no object, so
    // callers that care must check GetKind.
    return ref ? ref->Get() : nullptr;
}

std::string Value::ToString() const
{
    switch (GetKind()) {
    case Kind::None: return "";
    case Kind::Bool: return *Get<bool>() ? "True" : "False";
    case Kind::Int: return std::to_string(*Get<std::int64_t>());
    // singlePrecision marks a Double to be printed with float digits; it affects the text only,
    // and operator== ignores it.
    case Kind::Double: return NumberText(*Get<double>(), singlePrecision);
    case Kind::String: return *Get<std::string>();
    case Kind::Vector2: {
        auto v = *Get<Vector2>();
        return "(" + FloatText(v.x) + ", " + FloatText(v.y) + ")";
    }
    case Kind::Vector3: {
        auto v = *Get<Vector3>();
        return "(" + FloatText(v.x) + ", " + FloatText(v.y) + ", " + FloatText(v.z) + ")";
    }
    case Kind::Color: {
        auto c = *Get<Color>();
        return "RGBA(" + FloatText(c.r) + ", " + FloatText(c.g) + ", " + FloatText(c.b) + ", " + FloatText(c.a) + ")";
    }
    case Kind::Quaternion: {
        auto q = *Get<Quaternion>();
        return "(" + FloatText(q.x) + ", " + FloatText(q.y) + ", " + FloatText(q.z) + ", " + FloatText(q.w) + ")";
    }
    case Kind::Object: {
        Object* o = ToObject();
        return o ? o->Name() : "null";
    }
    case Kind::Asset: {
        auto a = Get<AssetValue>();
        // Falls back from the asset's own name to its type's name, then to a fixed word.
        return !a->name.empty() ? a->name : (a->type ? a->type->Name() : "asset");
    }
    case Kind::Struct: {
        auto s = Get<StructValue>();
        std::string out = "{";
        Instance instance{s->data.get(), s->type};
        bool first = true;
        // Base fields come first, giving text such as "{x: 1, y: 2}". Static fields are left out
        // because they are not part of this instance.
        for (const MemberInfo* field : s->type->AllFields()) {
            if (field->IsStatic()) continue;
            out += (first ? "" : ", ") + field->Name() + ": " + field->Get(instance).ToString();
            first = false;
        }
        return out + "}";
    }
    case Kind::List: {
        std::string out = "[";
        const List& list = *Get<List>();
        // Items are printed by recursion, so lists may nest. Strings are not quoted, and an item
        // of kind None leaves an empty place: "[1, , 2]".
        for (std::size_t i = 0; i < list.size(); ++i) out += (i ? ", " : "") + list[i].ToString();
        return out + "]";
    }
    }
    return "";
}

bool Value::operator==(const Value& other) const
{
    // No conversion takes place between kinds, so Int 1 and Double 1.0 are unequal. The
    // dereferences below rely on both sides having the same kind.
    if (GetKind() != other.GetKind()) return false;
    switch (GetKind()) {
    case Kind::Object: return ToObject() == other.ToObject();
    // Assets are equal when they hold the same asset; the name and type are not compared.
    case Kind::Asset: return Get<AssetValue>()->asset == other.Get<AssetValue>()->asset;
    case Kind::Struct: {
        auto a = Get<StructValue>();
        auto b = other.Get<StructValue>();
        if (a->type != b->type) return false;
        // Two separate copies are equal when their types match and each non-static field does,
        // inherited ones included. The first difference ends the comparison.
        for (const MemberInfo* field : a->type->AllFields())
            if (!field->IsStatic() && !(field->Get({a->data.get(), a->type}) == field->Get({b->data.get(), b->type})))
                return false;
        return true;
    }
    case Kind::List: return *Get<List>() == *other.Get<List>();
    case Kind::None: return true;
    case Kind::Bool: return *Get<bool>() == *other.Get<bool>();
    case Kind::Int: return *Get<std::int64_t>() == *other.Get<std::int64_t>();
    case Kind::Double: return *Get<double>() == *other.Get<double>();
    case Kind::String: return *Get<std::string>() == *other.Get<std::string>();
    case Kind::Vector2: return *Get<Vector2>() == *other.Get<Vector2>();
    case Kind::Vector3: return *Get<Vector3>() == *other.Get<Vector3>();
    case Kind::Color: return *Get<Color>() == *other.Get<Color>();
    case Kind::Quaternion: return *Get<Quaternion>() == *other.Get<Quaternion>();
    }
    return false;
}

} // namespace engine
