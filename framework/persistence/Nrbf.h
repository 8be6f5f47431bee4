#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <variant>
#include <vector>

// The binary object format of the data files (MS-NRBF): the record graph a runtime's standard
// binary formatter writes. NrbfReader turns bytes into a Graph, NrbfWriter a Graph into bytes, and
// DataCodec maps our own types onto graphs.
namespace Tandem::Nrbf {

/// The record kinds of the format, by their number in the stream.
enum class RecordType : std::uint8_t {
    SerializedStreamHeader = 0,
    ClassWithId = 1,
    SystemClassWithMembers = 2,
    ClassWithMembers = 3,
    SystemClassWithMembersAndTypes = 4,
    ClassWithMembersAndTypes = 5,
    BinaryObjectString = 6,
    BinaryArray = 7,
    MemberPrimitiveTyped = 8,
    MemberReference = 9,
    ObjectNull = 10,
    MessageEnd = 11,
    BinaryLibrary = 12,
    ObjectNullMultiple256 = 13,
    ObjectNullMultiple = 14,
    ArraySinglePrimitive = 15,
    ArraySingleObject = 16,
    ArraySingleString = 17,
    MethodCall = 21,
    MethodReturn = 22,
};

enum class PrimitiveType : std::uint8_t {
    Boolean = 1,
    Byte = 2,
    Char = 3,
    Decimal = 5,
    Double = 6,
    Int16 = 7,
    Int32 = 8,
    Int64 = 9,
    SByte = 10,
    Single = 11,
    TimeSpan = 12,
    DateTime = 13,
    UInt16 = 14,
    UInt32 = 15,
    UInt64 = 16,
    Null = 17,
    String = 18,
};

/// How a member or an array element is declared.
enum class BinaryType : std::uint8_t {
    Primitive = 0,
    String = 1,
    Object = 2,
    SystemClass = 3,
    Class = 4,
    ObjectArray = 5,
    StringArray = 6,
    PrimitiveArray = 7,
};

enum class BinaryArrayType : std::uint8_t {
    Single = 0,
    Jagged = 1,
    Rectangular = 2,
    SingleOffset = 3,
    JaggedOffset = 4,
    RectangularOffset = 5,
};

/// The runtime's name of a primitive type ("System.Int32").
std::string_view PrimitiveTypeName(PrimitiveType type);
bool IsValidPrimitive(PrimitiveType type);

/// Generic type names nest their arguments in brackets; the runtime's own tables need two levels,
/// so a name nested deeper than this is not one of a data file.
inline constexpr int MaxTypeNameDepth = 16;
/// How deep the brackets of a type name nest.
int TypeNameDepth(std::string_view name);
/// A type name for messages: assembly names dropped ("Dictionary`2[[A, asm],[B, asm]]" shows as
/// "Dictionary`2[A,B]") and cut to a few hundred characters, whatever the stream holds.
std::string DisplayName(std::string_view name);

/// The bytes are not a graph of this format, or the graph is not what the reader of it expects.
/// `offset` is where in the stream the reader found the fault, or npos for faults in the graph.
class FormatError : public std::runtime_error {
public:
    static constexpr std::size_t npos = static_cast<std::size_t>(-1);
    explicit FormatError(const std::string& message, std::size_t offset = npos)
        : std::runtime_error(message), offset(offset)
    {
    }
    std::size_t Offset() const { return offset; }
    /// "at byte N", or "in the object graph" for faults found after reading.
    std::string Where() const;

private:
    std::size_t offset;
};

/// The declared type of a member: a primitive type (Primitive, PrimitiveArray) or a class name
/// (SystemClass, Class; `library` is the full assembly name of a Class).
struct MemberType {
    BinaryType binaryType = BinaryType::Object;
    PrimitiveType primitive = PrimitiveType::Null;
    std::string className;
    std::string library;

    static MemberType Of(PrimitiveType type) { return {BinaryType::Primitive, type, {}, {}}; }
    static MemberType ArrayOf(PrimitiveType type) { return {BinaryType::PrimitiveArray, type, {}, {}}; }
    static MemberType Simple(BinaryType type) { return {type, PrimitiveType::Null, {}, {}}; }
    static MemberType SystemClass(std::string name)
    {
        return {BinaryType::SystemClass, PrimitiveType::Null, std::move(name), {}};
    }
    static MemberType Class(std::string name, std::string library)
    {
        return {BinaryType::Class, PrimitiveType::Null, std::move(name), std::move(library)};
    }
};

/// One primitive value: integers (sign-extended), booleans, chars (as code points), ticks and the
/// bits of floats all live in `bits`. A Decimal's text is read past, not kept: no value of ours
/// is one.
struct Primitive {
    PrimitiveType type = PrimitiveType::Int32;
    std::uint64_t bits = 0;

    static Primitive Boolean(bool v) { return {PrimitiveType::Boolean, v ? 1u : 0u}; }
    static Primitive Int32(std::int32_t v)
    {
        return {PrimitiveType::Int32, static_cast<std::uint64_t>(std::int64_t{v})};
    }
    static Primitive Int64(std::int64_t v) { return {PrimitiveType::Int64, static_cast<std::uint64_t>(v)}; }
    static Primitive Single(float v);
    static Primitive Double(double v);
    static Primitive Of(PrimitiveType type, std::uint64_t bits) { return {type, bits}; }

    bool AsBoolean() const { return bits != 0; }
    std::int32_t AsInt32() const { return static_cast<std::int32_t>(bits); }
    std::int64_t AsInt64() const { return static_cast<std::int64_t>(bits); }
    float AsSingle() const;
    double AsDouble() const;
};

/// A record's object id in the stream.
struct Ref {
    std::int32_t id = 0;
};

/// What a member or element holds: null, a primitive written in place, or another record.
using Value = std::variant<std::monostate, Primitive, Ref>;

/// A class's name, library and members, shared by every object of that class in one stream.
/// `memberTypes` is empty when the stream did not declare them. `valueType` tells the writer to
/// write the object in place where it is declared by its class, as value types are.
struct ClassInfo {
    std::string name;
    std::string library; // empty for the runtime's own classes
    std::vector<std::string> memberNames;
    std::vector<MemberType> memberTypes;
    bool valueType = false;

    /// The index of a member, or -1.
    int MemberIndex(std::string_view member) const;
};

struct StringRecord {
    std::string text;
};

/// The values of an object's members. Our classes and the runtime's have a handful, kept in place;
/// a class with more keeps them all on the heap. (Every object of a stream would otherwise be an
/// allocation of its own.)
class MemberValues {
public:
    MemberValues() = default;
    MemberValues(std::initializer_list<Value> values)
    {
        reserve(values.size());
        for (const Value& value : values) push_back(value);
    }
    MemberValues(const std::vector<Value>& values)
    {
        reserve(values.size());
        for (const Value& value : values) push_back(value);
    }
    MemberValues(const MemberValues&) = default;
    MemberValues& operator=(const MemberValues&) = default;
    // A moved-from list is empty, not one whose count outlived its values.
    MemberValues(MemberValues&& other) noexcept
        : local(other.local), spilled(std::move(other.spilled)), count(std::exchange(other.count, 0))
    {
    }
    MemberValues& operator=(MemberValues&& other) noexcept
    {
        local = other.local;
        spilled = std::move(other.spilled);
        count = std::exchange(other.count, 0);
        return *this;
    }

    std::size_t size() const { return count; }
    bool empty() const { return count == 0; }
    const Value* data() const { return count > InPlace ? spilled.data() : local.data(); }
    Value* data() { return count > InPlace ? spilled.data() : local.data(); }
    const Value& operator[](std::size_t index) const { return data()[index]; }
    Value& operator[](std::size_t index) { return data()[index]; }
    const Value* begin() const { return data(); }
    const Value* end() const { return data() + count; }

    void reserve(std::size_t capacity)
    {
        if (capacity > InPlace) spilled.reserve(capacity);
    }
    void push_back(const Value& value)
    {
        if (count < InPlace) {
            local[count++] = value;
            return;
        }
        if (count == InPlace) spilled.assign(local.begin(), local.end());
        spilled.push_back(value);
        ++count;
    }
    template <typename... Args> void emplace_back(Args&&... args) { push_back(Value(std::forward<Args>(args)...)); }

private:
    static constexpr std::size_t InPlace = 4;
    std::array<Value, InPlace> local{};
    std::vector<Value> spilled; // every value, once there are more than InPlace
    std::size_t count = 0;
};

struct ObjectRecord {
    std::shared_ptr<const ClassInfo> type;
    MemberValues members; // in the order of type->memberNames

    /// The member's value, or nullptr when the class has no such member.
    const Value* Member(std::string_view name) const;
};

struct ArrayRecord {
    MemberType element;
    BinaryArrayType arrayType = BinaryArrayType::Single;
    std::vector<std::int32_t> lengths;     // one per dimension
    std::vector<std::int32_t> lowerBounds; // only for the *Offset array types
    std::vector<Value> items;              // every element, row-major
};

using Record = std::variant<StringRecord, ObjectRecord, ArrayRecord>;

/// The records of one stream by object id, and the root.
class Graph {
public:
    static constexpr std::size_t npos = static_cast<std::size_t>(-1);

    /// Adds a record under a new id (ids count up from 1) and answers a reference to it.
    Ref Add(Record record);
    /// Adds a record under the id the stream gave it; false when that id is taken.
    bool AddWithId(std::int32_t id, Record record);

    const Record* Find(std::int32_t id) const
    {
        const std::size_t index = IndexOf(id);
        return index == npos ? nullptr : &At(index);
    }
    /// Where the record of an id stands among the graph's records, 0 to Size() - 1 in the order
    /// they were added; npos when there is none.
    std::size_t IndexOf(std::int32_t id) const
    {
        const std::uint64_t slot = Slot(id);
        if (slot < slots.size() && slots[slot] != 0) return slots[slot] - 1;
        return others.empty() ? npos : OtherIndexOf(id);
    }
    std::size_t Size() const { return size; }
    /// The record at an index IndexOf gave.
    const Record& At(std::size_t index) const { return chunks[index / ChunkSize][index % ChunkSize]; }
    /// Makes room for about `count` records at once, so a reader does not grow the table in steps.
    void Reserve(std::size_t count);

    Ref Root() const { return root; }
    void SetRoot(Ref ref) { root = ref; }

    /// The record a value refers to; FormatError when it is not a record of that kind.
    const StringRecord& String(const Value& value, std::string_view what) const;
    const ObjectRecord& Object(const Value& value, std::string_view what) const;
    const ArrayRecord& Array(const Value& value, std::string_view what) const;

private:
    const Record& Resolve(const Value& value, std::string_view what) const;
    /// Ids near those of the records held (positive or negative, as the runtime gives value types
    /// written in place) have a slot of their own in a table; any others are looked up by hash.
    static std::uint64_t Slot(std::int32_t id)
    {
        return id > 0 ? 2 * static_cast<std::uint64_t>(id) : 2 * static_cast<std::uint64_t>(-std::int64_t{id}) + 1;
    }
    std::size_t OtherIndexOf(std::int32_t id) const;

    // The records in the order added, in chunks: a graph is made and dropped at every save and
    // load, and one large block would be fresh pages from the system each time.
    static constexpr std::size_t ChunkSize = 32;
    std::vector<std::vector<Record>> chunks;
    std::size_t size = 0;
    std::vector<std::uint32_t> slots;                       // by Slot(id): index + 1, or 0
    std::unordered_map<std::int32_t, std::uint32_t> others; // ids far from the rest -> index
    std::int32_t nextId = 1;
    Ref root;
};

} // namespace Tandem::Nrbf
