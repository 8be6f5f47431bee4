/*
 * Converts between the kit's bag of std::any values and the typed DataTable, whose own codec does
 * the rest. Encoding boxes each item through ToDataValue, and decoding unboxes each through ToAny.
 */
#include "framework/persistence/DataObjectCodec.h"

#include <stdexcept>

namespace Tandem {
namespace {

// The pointer form of any_cast answers null on a mismatch instead of throwing. The match is exact:
// a `const char*` is not taken as a std::string.
template <typename T> bool Box(const std::any& value, DataValue& out)
{
    const T* held = std::any_cast<T>(&value);
    if (held) out = *held;
    return held != nullptr;
}

// The unnamed pointer is never read; it lets the compiler deduce T... from DataValue's
// alternatives. The fold stops at the first type that matches.
template <typename... T> bool BoxAny(const std::any& value, DataValue& out, std::variant<std::monostate, T...>*)
{
    return (Box<T>(value, out) || ...);
}

DataValue ToDataValue(const std::string& key, const std::any& value)
{
    DataValue boxed;
    if (!value.has_value()) return boxed;
    if (!BoxAny(value, boxed, static_cast<DataValue*>(nullptr)))
        throw std::invalid_argument("the value under " + QuotedText(key) + " is of a type a data file cannot hold");
    return boxed;
}

std::any ToAny(const DataValue& value)
{
    return std::visit(
        [](const auto& v) -> std::any {
            // Null must become an empty std::any. One holding a monostate would have a value, and
            // ToDataValue would then refuse it on the next save.
            if constexpr (std::is_same_v<std::decay_t<decltype(v)>, std::monostate>)
                return {};
            else
                return v;
        },
        value);
}

} // namespace

Nrbf::Value DataCodec<Corvid::DataObject>::Encode(Nrbf::Graph& graph, const Corvid::DataObject& value)
{
    static const auto info = codec_detail::MakeClass(TypeName(), std::string(DataAssembly),
                                                     {{"dict", DataCodec<DataTable>::Declared()}}, false);
    DataTable table;
    for (const auto& [key, item] : value.dict) table.emplace(key, ToDataValue(key, item));
    return graph.Add(Nrbf::ObjectRecord{info, {DataCodec<DataTable>::Encode(graph, table)}});
}

Corvid::DataObject DataCodec<Corvid::DataObject>::Decode(DecodeContext& context, const Nrbf::Value& value)
{
    const Nrbf::ObjectRecord& object = codec_detail::ObjectOf(context, value, TypeName());
    Corvid::DataObject result;
    for (auto& [key, item] : DataCodec<DataTable>::Decode(context, codec_detail::MemberOf(object, "dict")))
        result.dict.emplace(key, ToAny(item));
    return result;
}

} // namespace Tandem
