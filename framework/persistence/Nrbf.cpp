/*
 * Holds the record graph between stream and typed data, and the names and errors used to report on
 * it. Records are kept in the order added and found by id through a slot table, or a hash map for
 * ids far from the rest. Add picks a free id and hands over to AddWithId, while String, Object and
 * Array all go through Resolve and then check the record's kind, throwing FormatError on a
 * mismatch.
 */
#include "framework/persistence/Nrbf.h"

#include "engine/compat/BitCast.h"
#include <algorithm>

namespace Tandem::Nrbf {

std::string_view PrimitiveTypeName(PrimitiveType type)
{
    switch (type) {
    case PrimitiveType::Boolean: return "System.Boolean";
    case PrimitiveType::Byte: return "System.Byte";
    case PrimitiveType::Char: return "System.Char";
    case PrimitiveType::Decimal: return "System.Decimal";
    case PrimitiveType::Double: return "System.Double";
    case PrimitiveType::Int16: return "System.Int16";
    case PrimitiveType::Int32: return "System.Int32";
    case PrimitiveType::Int64: return "System.Int64";
    case PrimitiveType::SByte: return "System.SByte";
    case PrimitiveType::Single: return "System.Single";
    case PrimitiveType::TimeSpan: return "System.TimeSpan";
    case PrimitiveType::DateTime: return "System.DateTime";
    case PrimitiveType::UInt16: return "System.UInt16";
    case PrimitiveType::UInt32: return "System.UInt32";
    case PrimitiveType::UInt64: return "System.UInt64";
    case PrimitiveType::Null: return "null";
    case PrimitiveType::String: return "System.String";
    }
    return "unknown";
}

// Takes a number cast straight from a byte: 4 has no enumerator, and Null (17) and String (18) are
// refused although they have one.
bool IsValidPrimitive(PrimitiveType type)
{
    auto n = static_cast<std::uint8_t>(type);
    return n >= 1 && n <= 16 && n != 4;
}

// An array suffix counts as a level too: Int32[] gives 1, Dictionary`2[[A, asm],[B, asm]] gives 2.
int TypeNameDepth(std::string_view name)
{
    int depth = 0;
    int deepest = 0;
    for (char c : name) {
        if (c == '[') deepest = std::max(deepest, ++depth);
        if (c == ']') --depth;
    }
    return deepest;
}

std::string DisplayName(std::string_view name)
{
    constexpr std::size_t MaxShown = 240;
    std::string shown;
    // One flag per open bracket: true for "[Name, Assembly]" (one qualified argument, whose text
    // after the first comma is dropped), false for an argument list. One pass, no recursion, so a
    // hostile name costs its length and no more.
    std::vector<bool> open;
    auto previous = [&](std::size_t i) {
        while (i > 0 && name[i - 1] == ' ') --i;
        return i > 0 ? name[i - 1] : '\0';
    };
    std::size_t i = 0;
    for (; i < name.size() && shown.size() < MaxShown; ++i) {
        char c = name[i];
        if (c == '[') {
            if (i + 1 < name.size() && name[i + 1] == ']') {
                shown += "[]";
                ++i;
                continue;
            }
            // A bracket opens a qualified argument only directly inside an argument list, after
            // its opening bracket or a comma. In Dictionary`2[[A, asm],[B, asm]] the first bracket
            // follows the 2 and is a list, shown; the next two are qualified and hidden, giving
            // Dictionary`2[A,B].
            char before = previous(i);
            bool qualified = !open.empty() && !open.back() && (before == '[' || before == ',');
            open.push_back(qualified);
            if (!qualified) shown += c;
        } else if (c == ']') {
            if (open.empty() || !open.back()) shown += c;
            if (!open.empty()) open.pop_back();
        } else if (c == ',') {
            if (open.empty()) break; // the assembly of the whole name
            if (open.back()) {
                // Past the assembly to the bracket that closes this argument.
                for (int depth = 0; i + 1 < name.size(); ++i) {
                    // Looking one character ahead stops i just before the closing bracket, so the
                    // outer loop still meets it and pops the flag.
                    char next = name[i + 1];
                    if (next == '[') ++depth;
                    if (next == ']' && depth-- == 0) break;
                }
                continue;
            }
            shown += c;
        } else if (c != ' ' || (previous(i) != ',' && previous(i) != '[')) {
            shown += c;
        }
    }
    // Both tests are needed: the break at an outer comma also leaves text unread, but that is a
    // dropped assembly, not a cut.
    if (i < name.size() && shown.size() >= MaxShown) shown += "...";
    return shown;
}

std::string FormatError::Where() const
{
    return offset == npos ? "in the object graph" : "at byte " + std::to_string(offset);
}

// The bit pattern is stored, not a converted number: 1.0f becomes 0x3F800000 in the low 32 bits,
// which AsSingle takes back.
Primitive Primitive::Single(float v) { return {PrimitiveType::Single, std::bit_cast<std::uint32_t>(v)}; }
Primitive Primitive::Double(double v) { return {PrimitiveType::Double, std::bit_cast<std::uint64_t>(v)}; }
float Primitive::AsSingle() const { return std::bit_cast<float>(static_cast<std::uint32_t>(bits)); }
double Primitive::AsDouble() const { return std::bit_cast<double>(bits); }

int ClassInfo::MemberIndex(std::string_view member) const
{
    for (std::size_t i = 0; i < memberNames.size(); ++i)
        if (memberNames[i] == member) return static_cast<int>(i);
    return -1;
}

const Value* ObjectRecord::Member(std::string_view name) const
{
    int index = type->MemberIndex(name);
    // An object may hold fewer values than its class has names; a member past the end answers
    // nullptr like an unknown one.
    return index < 0 || static_cast<std::size_t>(index) >= members.size() ? nullptr : &members[index];
}

Ref Graph::Add(Record record)
{
    while (Find(nextId)) ++nextId;
    // The loop above has passed ids already taken through AddWithId, so the call below cannot be
    // refused.
    Ref ref{nextId++};
    AddWithId(ref.id, std::move(record));
    return ref;
}

bool Graph::AddWithId(std::int32_t id, Record record)
{
    if (Find(id)) return false;
    const auto index = static_cast<std::uint32_t>(size);
    // The table of slots stays within a few times the records held, however far apart the ids.
    const std::uint64_t slot = Slot(id);
    // With no records the limit is 64, so id 31 (slot 62) gets a slot and id 32 (slot 64) goes to
    // the hash map. It stays there when the limit later grows; IndexOf tries the map after an
    // empty slot.
    const std::uint64_t limit = 4 * (std::uint64_t{size} + 16);
    if (slot < limit) {
        if (slot >= slots.size())
            slots.resize(std::max<std::size_t>(slot + 1, std::min<std::size_t>(limit, 2 * slots.size())));
        slots[slot] = index + 1;
    } else {
        others.emplace(id, index);
    }
    // Each chunk reserves its full size up front, so adding records never moves earlier ones and
    // references from Find or Resolve stay valid.
    if (size % ChunkSize == 0) chunks.emplace_back().reserve(ChunkSize);
    chunks.back().push_back(std::move(record));
    ++size;
    return true;
}

void Graph::Reserve(std::size_t count)
{
    // Room for 100 records means 4 chunks and 464 slots, the highest limit AddWithId can reach by
    // then. The chunks' own storage is still allocated as they fill.
    chunks.reserve(count / ChunkSize + 1);
    slots.reserve(4 * (count + 16));
}

std::size_t Graph::OtherIndexOf(std::int32_t id) const
{
    auto found = others.find(id);
    return found == others.end() ? npos : found->second;
}

const Record& Graph::Resolve(const Value& value, std::string_view what) const
{
    // The text in what starts each message, so callers pass a noun phrase for the thing being
    // read.
    const Ref* ref = std::get_if<Ref>(&value);
    if (!ref) {
        throw FormatError(std::string(what) +
                          (std::holds_alternative<std::monostate>(value) ? " is null" : " is a primitive value"));
    }
    const Record* record = Find(ref->id);
    if (!record)
        throw FormatError(std::string(what) + " refers to object " + std::to_string(ref->id) +
                          ", which the stream does not hold");
    return *record;
}

const StringRecord& Graph::String(const Value& value, std::string_view what) const
{
    const auto* record = std::get_if<StringRecord>(&Resolve(value, what));
    if (!record) throw FormatError(std::string(what) + " is not a string");
    return *record;
}

const ObjectRecord& Graph::Object(const Value& value, std::string_view what) const
{
    // Only the record's kind is checked; its class and members are left to the caller.
    const auto* record = std::get_if<ObjectRecord>(&Resolve(value, what));
    if (!record) throw FormatError(std::string(what) + " is not an object");
    return *record;
}

const ArrayRecord& Graph::Array(const Value& value, std::string_view what) const
{
    const auto* record = std::get_if<ArrayRecord>(&Resolve(value, what));
    if (!record) throw FormatError(std::string(what) + " is not an array");
    return *record;
}

} // namespace Tandem::Nrbf
