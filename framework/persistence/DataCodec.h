#pragma once
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "framework/persistence/DataValue.h"
#include "framework/persistence/Nrbf.h"

// How our types look in the binary object format. Our own records are written under the assembly
// "LaneDash.Data" in namespace Tandem:
//   Tandem.SecuredInt, Tandem.SecuredLong, Tandem.SecuredFloat, Tandem.SecuredDouble  (value types;
//       fields `mask` and `scrambled`, 32-bit integers for Int and Float, 64-bit for Long and
//       Double; the float kinds keep the bits of the number)
//   Tandem.DataColor (r, g, b, a), Tandem.DataVector2 (x, y), Tandem.DataVector3 (x, y, z)
//       (value types of single floats)
//   Tandem.GameData (a class: HintIndex, an Int32; sectorColors, an Int32 array)
// Tables are the runtime's own generic dictionary, written as its formatter writes one. Reading
// matches classes by name and ignores assembly names, so files written by other builds load too.
namespace Tandem {

inline constexpr std::string_view DataAssembly = "LaneDash.Data, Version=1.0.0.0, Culture=neutral, PublicKeyToken=null";
inline constexpr std::string_view CoreAssembly =
    "mscorlib, Version=4.0.0.0, Culture=neutral, PublicKeyToken=b77a5c561934e089";

/// What decoding needs beyond the value: the graph, and an allowance for what it produces. A
/// stream can refer to one long string or array from many places at five bytes a time; the
/// allowance stops such a file from expanding into far more memory than it takes on disk.
class DecodeContext {
public:
    DecodeContext(const Nrbf::Graph& graph, std::size_t streamSize);
    const Nrbf::Graph& Graph() const { return graph; }
    /// Counts `amount` bytes or elements about to be made; FormatError past the allowance.
    void Charge(std::size_t amount);

private:
    const Nrbf::Graph& graph;
    std::size_t allowance;
};

/// DataCodec<T> maps T onto the format:
///   Declared()              how a member holding a T is declared
///   TypeName()              the runtime's name of T ("System.Int32", "Tandem.GameData")
///   AssemblyQualifiedName() the name with its assembly, as generic type names spell arguments
///   Encode(graph, value)    the value, adding the records it needs to the graph
///   Decode(context, value)  the T a value holds; FormatError when it holds something else
template <typename T> struct DataCodec {
};

template <typename T>
concept HasDataCodec = requires
{
    DataCodec<T>::Declared();
};

namespace codec_detail {

std::shared_ptr<const Nrbf::ClassInfo> MakeClass(std::string name, std::string library,
                                                 std::vector<std::pair<std::string, Nrbf::MemberType>> members,
                                                 bool valueType);
/// The primitive a value holds: written in place, or boxed as the runtime boxes a root value.
const Nrbf::Primitive& PrimitiveOf(const DecodeContext& context, const Nrbf::Value& value, Nrbf::PrimitiveType type,
                                   std::string_view what);
/// The object a value refers to, checked to be of class `className` (by name, any assembly).
const Nrbf::ObjectRecord& ObjectOf(const DecodeContext& context, const Nrbf::Value& value, std::string_view className);
/// A member that must be there.
const Nrbf::Value& MemberOf(const Nrbf::ObjectRecord& object, std::string_view member);
/// A primitive member of the given type.
const Nrbf::Primitive& FieldOf(const DecodeContext& context, const Nrbf::ObjectRecord& object, std::string_view member,
                               Nrbf::PrimitiveType type);
/// The type names inside a generic name: "Dictionary`2[[A, asm],[B, asm]]" gives {"A", "B"}.
std::optional<std::vector<std::string>> GenericArguments(std::string_view name, std::string_view generic);

template <typename T> T FromPrimitive(const Nrbf::Primitive& p)
{
    if constexpr (std::is_same_v<T, bool>)
        return p.AsBoolean();
    else if constexpr (std::is_same_v<T, float>)
        return p.AsSingle();
    else if constexpr (std::is_same_v<T, double>)
        return p.AsDouble();
    else
        return static_cast<T>(p.AsInt64());
}

template <typename T> Nrbf::Primitive ToPrimitive(T v)
{
    if constexpr (std::is_same_v<T, bool>)
        return Nrbf::Primitive::Boolean(v);
    else if constexpr (std::is_same_v<T, float>)
        return Nrbf::Primitive::Single(v);
    else if constexpr (std::is_same_v<T, double>)
        return Nrbf::Primitive::Double(v);
    else if constexpr (sizeof(T) == 4)
        return Nrbf::Primitive::Int32(v);
    else
        return Nrbf::Primitive::Int64(v);
}

} // namespace codec_detail

template <typename T, Nrbf::PrimitiveType P> struct PrimitiveCodec {
    static Nrbf::MemberType Declared() { return Nrbf::MemberType::Of(P); }
    static std::string TypeName() { return std::string(Nrbf::PrimitiveTypeName(P)); }
    static std::string AssemblyQualifiedName() { return TypeName() + ", " + std::string(CoreAssembly); }
    static Nrbf::Value Encode(Nrbf::Graph&, T value) { return codec_detail::ToPrimitive(value); }
    static T Decode(DecodeContext& context, const Nrbf::Value& value)
    {
        return codec_detail::FromPrimitive<T>(codec_detail::PrimitiveOf(context, value, P, "a value"));
    }
};

template <> struct DataCodec<bool> : PrimitiveCodec<bool, Nrbf::PrimitiveType::Boolean> {
};
template <> struct DataCodec<std::int32_t> : PrimitiveCodec<std::int32_t, Nrbf::PrimitiveType::Int32> {
};
template <> struct DataCodec<std::int64_t> : PrimitiveCodec<std::int64_t, Nrbf::PrimitiveType::Int64> {
};
template <> struct DataCodec<float> : PrimitiveCodec<float, Nrbf::PrimitiveType::Single> {
};
template <> struct DataCodec<double> : PrimitiveCodec<double, Nrbf::PrimitiveType::Double> {
};

template <> struct DataCodec<std::string> {
    static Nrbf::MemberType Declared() { return Nrbf::MemberType::Simple(Nrbf::BinaryType::String); }
    static std::string TypeName() { return "System.String"; }
    static std::string AssemblyQualifiedName() { return TypeName() + ", " + std::string(CoreAssembly); }
    static Nrbf::Value Encode(Nrbf::Graph& graph, const std::string& value);
    /// A null string reads as empty.
    static std::string Decode(DecodeContext& context, const Nrbf::Value& value);
};

/// Our own records: a class in DataAssembly with its fields.
template <typename T> struct RecordCodec {
    static Nrbf::MemberType Declared()
    {
        return Nrbf::MemberType::Class(DataCodec<T>::TypeName(), std::string(DataAssembly));
    }
    static std::string AssemblyQualifiedName() { return DataCodec<T>::TypeName() + ", " + std::string(DataAssembly); }
};

template <> struct DataCodec<engine::Color> : RecordCodec<engine::Color> {
    static const std::string& TypeName()
    {
        static const std::string name = "Tandem.DataColor";
        return name;
    }
    static Nrbf::Value Encode(Nrbf::Graph& graph, const engine::Color& value);
    static engine::Color Decode(DecodeContext& context, const Nrbf::Value& value);
};

template <> struct DataCodec<engine::Vector2> : RecordCodec<engine::Vector2> {
    static const std::string& TypeName()
    {
        static const std::string name = "Tandem.DataVector2";
        return name;
    }
    static Nrbf::Value Encode(Nrbf::Graph& graph, const engine::Vector2& value);
    static engine::Vector2 Decode(DecodeContext& context, const Nrbf::Value& value);
};

template <> struct DataCodec<engine::Vector3> : RecordCodec<engine::Vector3> {
    static const std::string& TypeName()
    {
        static const std::string name = "Tandem.DataVector3";
        return name;
    }
    static Nrbf::Value Encode(Nrbf::Graph& graph, const engine::Vector3& value);
    static engine::Vector3 Decode(DecodeContext& context, const Nrbf::Value& value);
};

template <typename T> struct DataCodec<Secured<T>> : RecordCodec<Secured<T>> {
    using Stored = typename Secured<T>::Stored;
    static constexpr Nrbf::PrimitiveType Field =
        sizeof(Stored) == 4 ? Nrbf::PrimitiveType::Int32 : Nrbf::PrimitiveType::Int64;

    static const std::string& TypeName()
    {
        static const std::string name = std::is_same_v<T, std::int32_t>   ? "Tandem.SecuredInt"
                                        : std::is_same_v<T, std::int64_t> ? "Tandem.SecuredLong"
                                        : std::is_same_v<T, float>        ? "Tandem.SecuredFloat"
                                                                          : "Tandem.SecuredDouble";
        return name;
    }
    static const std::shared_ptr<const Nrbf::ClassInfo>& Info()
    {
        static const auto info = codec_detail::MakeClass(
            TypeName(), std::string(DataAssembly),
            {{"mask", Nrbf::MemberType::Of(Field)}, {"scrambled", Nrbf::MemberType::Of(Field)}}, true);
        return info;
    }
    static Nrbf::Value Encode(Nrbf::Graph& graph, const Secured<T>& value)
    {
        return graph.Add(Nrbf::ObjectRecord{
            Info(), {codec_detail::ToPrimitive(value.Mask()), codec_detail::ToPrimitive(value.Scrambled())}});
    }
    static Secured<T> Decode(DecodeContext& context, const Nrbf::Value& value)
    {
        const Nrbf::ObjectRecord& object = codec_detail::ObjectOf(context, value, TypeName());
        return Secured<T>::FromParts(
            codec_detail::FromPrimitive<Stored>(codec_detail::FieldOf(context, object, "mask", Field)),
            codec_detail::FromPrimitive<Stored>(codec_detail::FieldOf(context, object, "scrambled", Field)));
    }
};

template <> struct DataCodec<GameData> : RecordCodec<GameData> {
    static const std::string& TypeName()
    {
        static const std::string name = "Tandem.GameData";
        return name;
    }
    static Nrbf::Value Encode(Nrbf::Graph& graph, const GameData& value);
    /// A null colour array reads as an empty one.
    static GameData Decode(DecodeContext& context, const Nrbf::Value& value);
};

/// A boxed value of a table ("object"): null, a primitive written in place, or a record.
template <> struct DataCodec<DataValue> {
    static Nrbf::MemberType Declared() { return Nrbf::MemberType::Simple(Nrbf::BinaryType::Object); }
    static std::string TypeName() { return "System.Object"; }
    static std::string AssemblyQualifiedName() { return TypeName() + ", " + std::string(CoreAssembly); }
    static Nrbf::Value Encode(Nrbf::Graph& graph, const DataValue& value);
    static DataValue Decode(DecodeContext& context, const Nrbf::Value& value);
};

namespace codec_detail {

struct DictionaryClasses {
    std::shared_ptr<const Nrbf::ClassInfo> empty; // a dictionary without entries has no entry array
    std::shared_ptr<const Nrbf::ClassInfo> filled;
    std::shared_ptr<const Nrbf::ClassInfo> comparer;
    std::shared_ptr<const Nrbf::ClassInfo> pair;
    std::string pairName;
};
DictionaryClasses MakeDictionaryClasses(const std::string& key, const std::string& value,
                                        const Nrbf::MemberType& keyType, const Nrbf::MemberType& valueType);
std::string DictionaryName(const std::string& keyQualified, const std::string& valueQualified);
Nrbf::Value EncodeDictionary(Nrbf::Graph& graph, const DictionaryClasses& classes,
                             std::vector<std::pair<Nrbf::Value, Nrbf::Value>> entries);
/// The key and value of every entry, once the dictionary is checked to be of the wanted types.
std::vector<std::pair<const Nrbf::Value*, const Nrbf::Value*>>
DictionaryEntries(DecodeContext& context, const Nrbf::Value& value, const std::string& keyType,
                  const std::string& valueType, const std::string& wanted);

} // namespace codec_detail

/// The runtime's generic dictionary, as its formatter writes one: a version, the key comparer, the
/// hash size and an array of key/value pairs (absent when empty).
template <typename K, typename V> struct DataCodec<std::map<K, V>> {
    static std::string FullName()
    {
        return codec_detail::DictionaryName(DataCodec<K>::AssemblyQualifiedName(),
                                            DataCodec<V>::AssemblyQualifiedName());
    }
    static Nrbf::MemberType Declared() { return Nrbf::MemberType::SystemClass(FullName()); }
    /// As the runtime prints the type: "System.Collections.Generic.Dictionary`2[System.String,System.Object]".
    static std::string TypeName()
    {
        return "System.Collections.Generic.Dictionary`2[" + DataCodec<K>::TypeName() + "," + DataCodec<V>::TypeName() +
               "]";
    }
    static std::string AssemblyQualifiedName() { return FullName() + ", " + std::string(CoreAssembly); }

    static const codec_detail::DictionaryClasses& Classes()
    {
        static const codec_detail::DictionaryClasses classes = codec_detail::MakeDictionaryClasses(
            DataCodec<K>::AssemblyQualifiedName(), DataCodec<V>::AssemblyQualifiedName(), DataCodec<K>::Declared(),
            DataCodec<V>::Declared());
        return classes;
    }

    static Nrbf::Value Encode(Nrbf::Graph& graph, const std::map<K, V>& table)
    {
        std::vector<std::pair<Nrbf::Value, Nrbf::Value>> entries;
        entries.reserve(table.size());
        for (const auto& [key, value] : table)
            entries.emplace_back(DataCodec<K>::Encode(graph, key), DataCodec<V>::Encode(graph, value));
        return codec_detail::EncodeDictionary(graph, Classes(), std::move(entries));
    }

    static std::map<K, V> Decode(DecodeContext& context, const Nrbf::Value& value)
    {
        std::map<K, V> table;
        for (auto [key, item] : codec_detail::DictionaryEntries(context, value, DataCodec<K>::TypeName(),
                                                                DataCodec<V>::TypeName(), TypeName())) {
            K k = DataCodec<K>::Decode(context, *key);
            // Our own files hold the keys in order: each goes in at the end without a search.
            const std::size_t before = table.size();
            table.emplace_hint(table.end(), std::move(k), DataCodec<V>::Decode(context, *item));
            if (table.size() == before) throw Nrbf::FormatError("a key appears twice in the table");
        }
        return table;
    }
};

} // namespace Tandem
