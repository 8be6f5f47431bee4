/*
 * Decodes a .NET binary-formatter stream held in memory into a Graph of objects, arrays and
 * strings. Run checks the header, then loops over top-level records; class and array records read
 * their slots through ReadSlots and ReadSlot, which call ReadRecord again for a record written in
 * place. Class metadata and library names are remembered as they appear, since later records name
 * them by id. References are only collected on the way and checked after the end record, because a
 * target may come later. All reading goes through one position and one slot budget, and any fault
 * ends the run by throwing FormatError with a byte offset.
 */
#include "framework/persistence/NrbfReader.h"

#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace Tandem::Nrbf {
namespace {

// Records written in place inside other records (value types) nest; deeper than this is not data.
constexpr int MaxDepth = 64;

// Takes the raw byte rather than the enum because it is called for bytes that may match no record
// kind. Those leave the switch and are reported by number, such as "unknown record type 99". The
// result is used only in error texts.
std::string RecordName(std::uint8_t type)
{
    switch (static_cast<RecordType>(type)) {
    case RecordType::SerializedStreamHeader: return "header";
    case RecordType::ClassWithId: return "ClassWithId";
    case RecordType::SystemClassWithMembers: return "SystemClassWithMembers";
    case RecordType::ClassWithMembers: return "ClassWithMembers";
    case RecordType::SystemClassWithMembersAndTypes: return "SystemClassWithMembersAndTypes";
    case RecordType::ClassWithMembersAndTypes: return "ClassWithMembersAndTypes";
    case RecordType::BinaryObjectString: return "BinaryObjectString";
    case RecordType::BinaryArray: return "BinaryArray";
    case RecordType::MemberPrimitiveTyped: return "MemberPrimitiveTyped";
    case RecordType::MemberReference: return "MemberReference";
    case RecordType::ObjectNull: return "ObjectNull";
    case RecordType::MessageEnd: return "MessageEnd";
    case RecordType::BinaryLibrary: return "BinaryLibrary";
    case RecordType::ObjectNullMultiple256: return "ObjectNullMultiple256";
    case RecordType::ObjectNullMultiple: return "ObjectNullMultiple";
    case RecordType::ArraySinglePrimitive: return "ArraySinglePrimitive";
    case RecordType::ArraySingleObject: return "ArraySingleObject";
    case RecordType::ArraySingleString: return "ArraySingleString";
    case RecordType::MethodCall: return "MethodCall";
    case RecordType::MethodReturn: return "MethodReturn";
    }
    return "unknown record type " + std::to_string(type);
}

// These two ranges follow the record numbers of the format and decide the branch in ReadRecord.
// Together with string records they are the only kinds that become objects of the graph.
bool IsClassRecord(std::uint8_t type) { return type >= 1 && type <= 5; }
bool IsArrayRecord(std::uint8_t type) { return type == 7 || (type >= 15 && type <= 17); }

// The fewest bytes one value of a primitive type takes (chars are 1 to 4 bytes of UTF-8, decimals
// a length-prefixed text).
std::size_t MinSize(PrimitiveType type)
{
    // This must agree with ReadPrimitive. A size above what that method consumes would make
    // ReadArray refuse a good array, and one below it would only make the early check weaker.
    switch (type) {
    case PrimitiveType::Int16:
    case PrimitiveType::UInt16: return 2;
    case PrimitiveType::Int32:
    case PrimitiveType::UInt32:
    case PrimitiveType::Single: return 4;
    case PrimitiveType::Int64:
    case PrimitiveType::UInt64:
    case PrimitiveType::Double:
    case PrimitiveType::TimeSpan:
    case PrimitiveType::DateTime: return 8;
    default: return 1;
    }
}

// Holds the state of one pass over one stream. Invariant: pos never exceeds in.size(), because
// Need checks the remaining bytes before each advance. Nothing is rolled back on a throw, so a
// Reader that has failed, or whose Run has returned, is not to be used again.
class Reader {
public:
    // A record takes at least 5 bytes and the records of a data file 16 or more on the whole: room
    // for that many up front, never more than the bytes themselves would back.
    explicit Reader(std::span<const std::uint8_t> bytes) : in(bytes), budget(bytes.size())
    {
        graph.Reserve(bytes.size() / 16);
    }

    Graph Run()
    {
        if (in.empty()) Fail("the stream is empty");
        // The header is 17 bytes: the record type at offset 0, the root id at 1, the header id at
        // 5, the major version at 9 and the minor at 13. The fixed offsets passed to Fail below
        // come from this layout.
        if (Byte() != static_cast<std::uint8_t>(RecordType::SerializedStreamHeader))
            Fail("the stream does not start with a header record", 0);
        std::int32_t rootId = Int32();
        Int32(); // header id: only remoting uses it
        std::int32_t major = Int32();
        std::int32_t minor = Int32();
        if (major != 1 || minor != 0)
            Fail("format version " + std::to_string(major) + "." + std::to_string(minor) + " is not 1.0", 9);

        for (;;) {
            // Taken before the type byte is read, so errors about the record point at its first
            // byte and not at the place where reading stopped.
            std::size_t at = pos;
            std::uint8_t type = Byte();
            if (type == static_cast<std::uint8_t>(RecordType::MessageEnd)) break;
            if (type == static_cast<std::uint8_t>(RecordType::BinaryLibrary)) {
                ReadLibrary();
                continue;
            }
            // Nulls, references and typed primitives have meaning only as the value of a slot, so
            // ReadSlot handles them and the top level refuses them.
            if (!IsClassRecord(type) && !IsArrayRecord(type) &&
                type != static_cast<std::uint8_t>(RecordType::BinaryObjectString))
                Fail("a " + RecordName(type) + " record cannot stand on its own", at);
            ReadRecord(type, at);
        }
        // The loop ends only at the end record, so bytes left here lie after it. A stream that
        // stops without an end record has already failed in Byte.
        if (pos != in.size()) Fail(std::to_string(in.size() - pos) + " bytes follow the end of the stream", pos);

        // This has to wait until all records are read: an object may refer to one that comes
        // later, or to itself or its container, which Keep registers only once its members are
        // complete.
        for (const auto& [id, at] : references)
            if (!graph.Find(id))
                Fail("reference to object " + std::to_string(id) + ", which the stream does not hold", at);
        if (!graph.Find(rootId)) Fail("the root object " + std::to_string(rootId) + " is not in the stream", 1);
        graph.SetRoot(Ref{rootId});
        // The graph is a member, so a plain return would copy it. The move leaves the Reader
        // without its result, which is why Run can be called only once.
        return std::move(graph);
    }

private:
    [[noreturn]] void Fail(const std::string& message, std::size_t at) const { throw FormatError(message, at); }
    [[noreturn]] void Fail(const std::string& message) const { throw FormatError(message, pos); }

    void Need(std::size_t count, const char* what) const
    {
        // Written as a subtraction because pos + count could wrap for a huge count. The
        // subtraction cannot, since pos is at most in.size().
        if (count > in.size() - pos)
            Fail("the stream ends inside " + std::string(what) + " (" + std::to_string(count) + " bytes needed, " +
                 std::to_string(in.size() - pos) + " left)");
    }

    // Members and elements cost one slot each, and the whole stream has no more slots than bytes:
    // every value takes at least a byte, so a count beyond that is a lie, and nothing is allocated
    // for it. (Runs of nulls are the one compact form; they draw on the same allowance.)
    // The name of what is charged is built only when the charge fails: `what` is a callable
    // answering it, so a good stream never spends time on error texts.
    template <typename What> void Charge(std::uint64_t count, const What& what, std::size_t at)
    {
        // The comparison is made in 64 bits, before the cast below, so a large product from
        // ReadArray is not cut down to a small one. Once it passes, count fits std::size_t.
        if (count > budget)
            Fail(std::string(what()) + " of " + std::to_string(count) +
                     " entries is more than the rest of the stream can hold",
                 at);
        // The budget is never refunded. It starts at the stream's length and is shared by all
        // records, so many moderate counts are bounded in sum just as one large count is.
        budget -= static_cast<std::size_t>(count);
    }

    // Puts the lowest byte first: 01 02 00 00 gives 0x0201, or 513. The size may be at most 8, the
    // width of the result. Upper bits are left zero, so callers that need a sign must narrow to a
    // signed type first.
    std::uint64_t Little(std::size_t size, const char* what)
    {
        Need(size, what);
        std::uint64_t value = 0;
        for (std::size_t i = 0; i < size; ++i) value |= std::uint64_t{in[pos + i]} << (8 * i);
        pos += size;
        return value;
    }
    std::uint8_t Byte() { return static_cast<std::uint8_t>(Little(1, "a record")); }
    std::int32_t Int32(const char* what = "a record") { return static_cast<std::int32_t>(Little(4, what)); }

    // Used for lengths and counts that are later cast to unsigned types. Refusing negatives here
    // keeps -1 from turning into an enormous size.
    std::int32_t Count(const char* what)
    {
        std::size_t at = pos;
        std::int32_t n = Int32(what);
        if (n < 0) Fail(std::string(what) + " is negative (" + std::to_string(n) + ")", at);
        return n;
    }

    std::size_t StringLength()
    {
        // The length comes in groups of 7 bits, lowest first, with the high bit of a byte meaning
        // that more follow. AC 02 gives 0x2C + (2 << 7) = 44 + 256 = 300.
        std::size_t at = pos;
        std::uint32_t length = 0;
        for (int shift = 0;; shift += 7) {
            std::uint8_t b = static_cast<std::uint8_t>(Little(1, "a string length"));
            // The fifth byte holds the top 3 bits and ends the length.
            if (shift == 28 && b > 0x07) Fail("a string length runs past 5 bytes or 2^31 - 1", at);
            length |= std::uint32_t{b & 0x7Fu} << shift;
            if (!(b & 0x80)) break;
        }
        // Callers rely on this check: they use the length and advance pos by it without another
        // Need.
        Need(length, "a string");
        return length;
    }

    std::string String()
    {
        std::size_t length = StringLength();
        std::string text(reinterpret_cast<const char*>(in.data() + pos), length);
        pos += length;
        return text;
    }

    std::string TypeName(std::size_t at)
    {
        // Class names and the class names of member types come through here, while library and
        // member names use String directly. The caller chooses the offset to report: the record's
        // start for a class, the name's own start for a member type.
        std::string name = String();
        if (TypeNameDepth(name) > MaxTypeNameDepth)
            Fail("a type name nests deeper than " + std::to_string(MaxTypeNameDepth) + " brackets", at);
        return name;
    }

    PrimitiveType PrimitiveTypeByte()
    {
        std::size_t at = pos;
        auto type = static_cast<PrimitiveType>(Byte());
        // Checked before the type is used, because the switches in MinSize and ReadPrimitive have
        // default branches that would otherwise give an unknown byte a size.
        if (!IsValidPrimitive(type))
            Fail("primitive type " + std::to_string(static_cast<int>(type)) + " is not one of the format", at);
        return type;
    }

    Primitive ReadPrimitive(PrimitiveType type)
    {
        // Each value is kept as 64 raw bits next to its type. Signed kinds are first narrowed to
        // their own width so that the sign spreads: the Int16 bytes FE FF become -2, where plain
        // zero-extension would give 65534. A Single keeps its bit pattern in the low 32 bits.
        const char* what = "a primitive value";
        switch (type) {
        case PrimitiveType::Boolean:
        case PrimitiveType::Byte: return Primitive::Of(type, Little(1, what));
        case PrimitiveType::SByte: return Signed(type, static_cast<std::int8_t>(Little(1, what)));
        case PrimitiveType::Int16: return Signed(type, static_cast<std::int16_t>(Little(2, what)));
        case PrimitiveType::Int32: return Signed(type, static_cast<std::int32_t>(Little(4, what)));
        case PrimitiveType::UInt16: return Primitive::Of(type, Little(2, what));
        case PrimitiveType::UInt32:
        case PrimitiveType::Single: return Primitive::Of(type, Little(4, what));
        case PrimitiveType::Char: return Primitive::Of(type, Utf8Char());
        case PrimitiveType::Decimal: {
            std::size_t length = StringLength(); // decimals travel as text; no value of ours is one
            // StringLength leaves pos at the first character, so the text must be stepped over
            // here or the next value would be read from the middle of it.
            pos += length;
            return Primitive::Of(type, 0);
        }
        default: return Primitive::Of(type, Little(8, what)); // the 64-bit kinds
        }
    }

    static Primitive Signed(PrimitiveType type, std::int64_t value)
    {
        return Primitive::Of(type, static_cast<std::uint64_t>(value));
    }

    std::uint32_t Utf8Char()
    {
        std::size_t at = pos;
        std::uint8_t lead = Byte();
        // The lead byte tells how many bytes follow: 110xxxxx one, 1110xxxx two, 11110xxx three.
        // Anything else, such as a continuation byte in first place, gives -1 and fails.
        int extra = lead < 0x80 ? 0 : (lead >> 5) == 0x6 ? 1 : (lead >> 4) == 0xE ? 2 : (lead >> 3) == 0x1E ? 3 : -1;
        if (extra < 0) Fail("a char is not UTF-8", at);
        // The mask drops the length marker of the lead byte. For C3 A9, extra is 1 and the mask
        // 0x1F, leaving 3; the next byte adds its low six bits, so (3 << 6) | 0x29 = 0xE9.
        std::uint32_t code = extra == 0 ? lead : lead & (0x3Fu >> extra);
        for (int i = 0; i < extra; ++i) {
            std::uint8_t next = static_cast<std::uint8_t>(Little(1, "a char"));
            if ((next & 0xC0) != 0x80) Fail("a char is not UTF-8", at);
            code = (code << 6) | (next & 0x3Fu);
        }
        return code;
    }

    void ReadLibrary()
    {
        std::size_t at = pos;
        std::int32_t id = Int32();
        std::string name = String();
        // emplace does not replace an existing entry, so a repeated id is caught instead of
        // changing which library later classes belong to.
        if (!libraries.emplace(id, std::move(name)).second)
            Fail("library " + std::to_string(id) + " is declared twice", at);
    }

    const std::string& Library(std::int32_t id, std::size_t at) const
    {
        auto found = libraries.find(id);
        if (found == libraries.end()) Fail("library " + std::to_string(id) + " is not declared before its use", at);
        return found->second;
    }

    MemberType ReadMemberTypeInfo(BinaryType type)
    {
        // Reads only what follows the type byte, and only some kinds have anything there. Reading
        // too much or too little would shift every later field of the stream, so even the unused
        // library id is consumed.
        MemberType member = MemberType::Simple(type);
        switch (type) {
        case BinaryType::Primitive:
        case BinaryType::PrimitiveArray: member.primitive = PrimitiveTypeByte(); break;
        case BinaryType::SystemClass: member.className = TypeName(pos); break;
        case BinaryType::Class:
            member.className = TypeName(pos);
            Int32(); // the library of a declared class may be declared later; the value's record names its own
            break;
        default: break;
        }
        return member;
    }

    BinaryType BinaryTypeByte()
    {
        std::size_t at = pos;
        std::uint8_t type = Byte();
        // The range is checked before the cast, so the switches over BinaryType see only values of
        // the format.
        if (type > static_cast<std::uint8_t>(BinaryType::PrimitiveArray))
            Fail("binary type " + std::to_string(type) + " is not one of the format", at);
        return static_cast<BinaryType>(type);
    }

    // Registers a record under the id the stream gave it.
    Ref Keep(std::int32_t id, Record record, std::size_t at)
    {
        // Called after a record's slots are filled, so records written in place are registered
        // before the one that holds them. Ids may be negative, but 0 is refused.
        if (id == 0) Fail("object id 0 is not allowed", at);
        if (!graph.AddWithId(id, std::move(record))) Fail("object id " + std::to_string(id) + " appears twice", at);
        return Ref{id};
    }

    Ref ReadRecord(std::uint8_t type, std::size_t at)
    {
        // The methods from here through ReadClass or ReadArray, ReadSlots and ReadSlot call each
        // other, so this limit bounds the call stack. A top-level record is level 1, so level 64
        // passes and level 65 fails. Objects linked by reference do not add depth.
        if (++depth > MaxDepth) Fail("records nest deeper than " + std::to_string(MaxDepth) + " levels", at);
        // Whatever is neither class nor array is read as a string. Callers must have ruled out
        // other kinds first, as Run does with its own test and ReadSlot with Fits.
        Ref ref = IsClassRecord(type)   ? ReadClass(type, at)
                  : IsArrayRecord(type) ? ReadArray(type, at)
                                        : ReadObjectString(at);
        --depth;
        return ref;
    }

    Ref ReadObjectString(std::size_t at)
    {
        std::int32_t id = Int32();
        return Keep(id, StringRecord{String()}, at);
    }

    Ref ReadClass(std::uint8_t type, std::size_t at)
    {
        std::int32_t id = Int32();
        std::shared_ptr<const ClassInfo> info;
        // This form carries no member list, only the id of the object whose record declared the
        // class. Objects read this way add nothing to metadata, so later records must name the
        // declaring object, not one of these.
        if (type == static_cast<std::uint8_t>(RecordType::ClassWithId)) {
            std::size_t metaAt = pos;
            std::int32_t metadataId = Int32();
            auto found = metadata.find(metadataId);
            if (found == metadata.end())
                Fail("ClassWithId names class metadata " + std::to_string(metadataId) +
                         ", which no earlier record declared",
                     metaAt);
            info = found->second;
        } else {
            info = ReadClassInfo(static_cast<RecordType>(type), at);
            // Must come before the members are read: a member may hold, in place, another object
            // of the same class that names this id. If the id was already taken, emplace keeps the
            // first entry and Keep rejects the record at its end.
            metadata.emplace(id, info);
        }
        ObjectRecord object{info, {}};
        // Pays for the values, while ReadClassInfo has paid for the names. A class of 3 members
        // therefore costs 6 slots at its declaration and 3 for each later ClassWithId object.
        Charge(
            info->memberNames.size(), [&] { return "class " + DisplayName(info->name); }, at);
        object.members.reserve(info->memberNames.size());
        ReadSlots(
            info->memberNames.size(),
            [&](std::size_t i) -> const MemberType& {
                // Records without member types leave memberTypes empty, and their members are read
                // as plain objects. The lambda returns a reference, so the fallback must be a
                // member that outlives the call and not a temporary.
                return info->memberTypes.empty() ? untyped : info->memberTypes[i];
            },
            object.members);
        return Keep(id, std::move(object), at);
    }

    std::shared_ptr<const ClassInfo> ReadClassInfo(RecordType type, std::size_t at)
    {
        auto info = std::make_shared<ClassInfo>();
        info->name = TypeName(at);
        std::int32_t count = Count("a member count");
        Charge(
            static_cast<std::uint64_t>(count), [&] { return "the member list of " + DisplayName(info->name); }, at);
        // Checked before the reserve, so memory is set aside only for names the remaining bytes
        // could hold.
        Need(static_cast<std::size_t>(count), "the member names"); // each name takes at least a byte
        info->memberNames.reserve(static_cast<std::size_t>(count));
        for (std::int32_t i = 0; i < count; ++i) info->memberNames.push_back(String());

        bool typed = type == RecordType::SystemClassWithMembersAndTypes || type == RecordType::ClassWithMembersAndTypes;
        if (typed) {
            Need(static_cast<std::size_t>(count), "the member types");
            // Two passes are needed because the stream lists all the type bytes first and then the
            // details for those that have any. For a String and an Int32 member that is two type
            // bytes, then a single primitive type byte for the second.
            std::vector<BinaryType> kinds;
            kinds.reserve(static_cast<std::size_t>(count));
            for (std::int32_t i = 0; i < count; ++i) kinds.push_back(BinaryTypeByte());
            info->memberTypes.reserve(kinds.size());
            for (BinaryType kind : kinds) info->memberTypes.push_back(ReadMemberTypeInfo(kind));
        }
        // The library id closes the record, after the types if there are any. System class records
        // have none, so their library stays unset.
        if (type == RecordType::ClassWithMembers || type == RecordType::ClassWithMembersAndTypes) {
            // Saved first because the order in which the two arguments below are evaluated is not
            // fixed, and Int32 moves pos.
            std::size_t libAt = pos;
            info->library = Library(Int32(), libAt);
        }
        return info;
    }

    Ref ReadArray(std::uint8_t type, std::size_t at)
    {
        std::int32_t id = Int32();
        ArrayRecord array;
        if (type == static_cast<std::uint8_t>(RecordType::BinaryArray)) {
            std::size_t kindAt = pos;
            std::uint8_t kind = Byte();
            if (kind > static_cast<std::uint8_t>(BinaryArrayType::RectangularOffset))
                Fail("array type " + std::to_string(kind) + " is not one of the format", kindAt);
            array.arrayType = static_cast<BinaryArrayType>(kind);
            std::int32_t rank = Count("an array rank");
            // The kind takes one byte, so kindAt + 1 is where the rank begins.
            if (rank == 0) Fail("an array of rank 0", kindAt + 1);
            Need(static_cast<std::size_t>(rank) * 4, "the array lengths");
            array.lengths.reserve(static_cast<std::size_t>(rank));
            for (std::int32_t i = 0; i < rank; ++i) array.lengths.push_back(Count("an array length"));
            if (array.arrayType == BinaryArrayType::SingleOffset || array.arrayType == BinaryArrayType::JaggedOffset ||
                array.arrayType == BinaryArrayType::RectangularOffset) {
                Need(static_cast<std::size_t>(rank) * 4, "the array lower bounds");
                array.lowerBounds.reserve(static_cast<std::size_t>(rank));
                // Lower bounds may be negative, so they are read with Int32 and not with Count.
                for (std::int32_t i = 0; i < rank; ++i) array.lowerBounds.push_back(Int32());
            }
            array.element = ReadMemberTypeInfo(BinaryTypeByte());
        } else {
            // The three short array forms are one-dimensional and imply their kind. Only the
            // primitive one has a further type byte, which follows the length.
            array.lengths.push_back(Count("an array length"));
            if (type == static_cast<std::uint8_t>(RecordType::ArraySinglePrimitive))
                array.element = MemberType::Of(PrimitiveTypeByte());
            else
                array.element = MemberType::Simple(type == static_cast<std::uint8_t>(RecordType::ArraySingleString)
                                                       ? BinaryType::String
                                                       : BinaryType::Object);
        }

        // All dimensions are multiplied into one flat item count: lengths 3 and 4 give 12 items,
        // kept in stream order. Leaving the loop as soon as the budget is passed stops further
        // factors from wrapping the product to a small number.
        std::uint64_t total = 1;
        for (std::int32_t length : array.lengths) {
            total *= static_cast<std::uint64_t>(length);
            if (total > budget) break; // Charge reports it; no overflow past this
        }
        Charge(
            total, [] { return "an array"; }, at);
        // The budget counts slots, not bytes, so it would accept 1000 doubles with 1000 bytes
        // left. This asks for the 8000 bytes they really take before the items are reserved.
        if (array.element.binaryType == BinaryType::Primitive)
            Need(static_cast<std::size_t>(total) * MinSize(array.element.primitive), "the array's values");
        array.items.reserve(static_cast<std::size_t>(total));
        ReadSlots(
            static_cast<std::size_t>(total), [&](std::size_t) -> const MemberType& { return array.element; },
            array.items);
        return Keep(id, std::move(array), at);
    }

    // Fills `count` members or elements; `typeAt(i)` is how slot i is declared.
    template <typename TypeAt, typename Values> void ReadSlots(std::size_t count, TypeAt typeAt, Values& out)
    {
        std::size_t i = 0;
        while (i < count) {
            const MemberType& type = typeAt(i);
            // A slot declared primitive holds the bare value with no record byte before it, so it
            // must not reach ReadSlot, which would take its first byte for a record type.
            if (type.binaryType == BinaryType::Primitive) {
                out.emplace_back(ReadPrimitive(type.primitive));
                ++i;
                continue;
            }
            std::size_t at = pos;
            std::size_t nulls = 0;
            Value value = ReadSlot(type, nulls);
            // Zero means that one value was read, which may itself be a single null. Any other
            // number is a run, and the returned value is ignored.
            if (nulls == 0) {
                out.push_back(std::move(value));
                ++i;
                continue;
            }
            // A run must end within its own object or array. With 5 slots and i at 3, a run of 4
            // fails because only 2 are left; otherwise it would push more values than were
            // declared and charged.
            if (nulls > count - i)
                Fail("a run of " + std::to_string(nulls) + " nulls overruns the " + std::to_string(count - i) +
                         " values left",
                     at);
            for (std::size_t k = 0; k < nulls; ++k) out.emplace_back();
            i += nulls;
        }
    }

    // One value of a slot that holds a record. A run of nulls sets `nulls` instead.
    Value ReadSlot(const MemberType& type, std::size_t& nulls)
    {
        for (;;) {
            std::size_t at = pos;
            std::uint8_t record = Byte();
            switch (static_cast<RecordType>(record)) {
            // A library record fills no slot, so the loop goes on to the record behind it.
            case RecordType::BinaryLibrary: ReadLibrary(); continue; // declared just before the class that needs it
            case RecordType::ObjectNull: return Value{};
            case RecordType::ObjectNullMultiple256:
                nulls = Byte();
                // ReadSlots takes 0 to mean that there was no run, so an empty run let through
                // would be counted as one null.
                if (nulls == 0) Fail("a run of 0 nulls", at);
                return Value{};
            case RecordType::ObjectNullMultiple:
                nulls = static_cast<std::size_t>(Count("a run of nulls"));
                if (nulls == 0) Fail("a run of 0 nulls", at);
                return Value{};
            case RecordType::MemberReference: {
                std::int32_t id = Int32();
                // The offset is kept with the id so that a missing target, found only at the end
                // of Run, is still reported where it was named.
                references.emplace_back(id, at);
                return Ref{id};
            }
            case RecordType::MemberPrimitiveTyped: {
                // The value carries its own type byte because an object slot says nothing about
                // what it holds. Slots declared as strings, classes or arrays cannot take one.
                if (type.binaryType != BinaryType::Object)
                    Fail("a primitive value stands where " + Declared(type) + " is declared", at);
                return ReadPrimitive(PrimitiveTypeByte());
            }
            default: break;
            }
            // Nulls and references have returned by now, so they are accepted whatever the
            // declared type. End, header and unknown records fit no slot and fail here.
            if (!Fits(type, record))
                Fail("a " + RecordName(record) + " record stands where " + Declared(type) + " is declared", at);
            return ReadRecord(record, at);
        }
    }

    static bool Fits(const MemberType& type, std::uint8_t record)
    {
        bool isString = record == static_cast<std::uint8_t>(RecordType::BinaryObjectString);
        switch (type.binaryType) {
        case BinaryType::Object: return isString || IsClassRecord(record) || IsArrayRecord(record);
        case BinaryType::String: return isString;
        // A declared class may be an array type ("KeyValuePair`2[...][]"), so arrays fit too.
        case BinaryType::SystemClass:
        case BinaryType::Class: return IsClassRecord(record) || IsArrayRecord(record);
        // Covers the object, string and primitive array kinds. Slots of kind Primitive are dealt
        // with in ReadSlots and do not get this far.
        default: return IsArrayRecord(record);
        }
    }

    static std::string Declared(const MemberType& type)
    {
        switch (type.binaryType) {
        case BinaryType::String: return "a string";
        case BinaryType::SystemClass:
        case BinaryType::Class: return "class " + DisplayName(type.className);
        case BinaryType::ObjectArray: return "an object array";
        case BinaryType::StringArray: return "a string array";
        case BinaryType::PrimitiveArray: return "an array of " + std::string(PrimitiveTypeName(type.primitive));
        default: return "an object";
        }
    }

    // A view that owns nothing: the caller's bytes must stay alive and unchanged during Run.
    // String copies text out of it.
    std::span<const std::uint8_t> in;
    std::size_t pos = 0;
    std::size_t budget;
    int depth = 0;
    Graph graph;
    // Keyed by the object id of the record that declared the class. The info is shared and const
    // because every object of that class points to the same one.
    std::unordered_map<std::int32_t, std::shared_ptr<const ClassInfo>> metadata;
    std::unordered_map<std::int32_t, std::string> libraries;
    std::vector<std::pair<std::int32_t, std::size_t>> references;
    const MemberType untyped = MemberType::Simple(BinaryType::Object);
};

} // namespace

Graph Read(std::span<const std::uint8_t> bytes) { return Reader(bytes).Run(); }

} // namespace Tandem::Nrbf
