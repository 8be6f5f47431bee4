/*
 * Turns an object graph into the byte stream of the binary object format. Run writes the header
 * and the root, then empties a queue that grows while it is read: a reference met in a member or
 * array item puts its target at the end. Slot is the crossroads, choosing for a value between raw
 * bytes, a null, a reference and a record written on the spot. Objects, strings and libraries take
 * their ids from one shared counter, and maps remember which classes, libraries and texts the
 * stream already holds. Records go straight to the buffer, so whatever a record depends on must be
 * written before its own first byte.
 */
#include "framework/persistence/NrbfWriter.h"

#include <stdexcept>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>

namespace Tandem::Nrbf {
namespace {

// Good for one run: Run moves the buffer out, and the id tables describe that one stream. The
// graph is held by reference and must outlive the writer.
class Writer {
public:
    // One zero per record of the graph. Zero can mean "no id yet" because the counter is raised
    // before use, so the first id is 1.
    explicit Writer(const Graph& graph) : graph(graph), assigned(graph.Size(), 0) {}

    // The loop asks for queue.size() on each pass, since WriteRecord may add to the queue, and
    // works by index because growth would invalidate iterators.
    std::vector<std::uint8_t> Run()
    {
        Put(RecordType::SerializedStreamHeader);
        // The first id drawn, so the root gets 1 and stands first in the queue.
        Int32(Assign(IndexOf(graph.Root().id)));
        Int32(-1);
        Int32(1);
        Int32(0);
        // Records referred to are written after the one that refers to them, in the order referred to.
        for (std::size_t next = 0; next < queue.size(); ++next)
            WriteRecord(graph.At(queue[next]), assigned[queue[next]]);
        Put(RecordType::MessageEnd);
        // A member is not moved implicitly on return; without std::move the whole buffer would be
        // copied.
        return std::move(out);
    }

private:
    [[noreturn]] static void Fault(const std::string& message) { throw std::invalid_argument(message); }

    // From the graph's own object id to the record's position. Neither is the id in the stream,
    // which Assign hands out.
    std::size_t IndexOf(std::int32_t id) const
    {
        const std::size_t index = graph.IndexOf(id);
        if (index == Graph::npos)
            Fault("the graph refers to object " + std::to_string(id) + ", which it does not hold");
        return index;
    }

    // The stream's id of a record written once, queued to follow the record being written.
    std::int32_t Assign(std::size_t index)
    {
        // A record met again gets its earlier id and is not queued twice. This is what ends
        // cycles: an object that refers to itself finds its id already set.
        if (assigned[index] == 0) {
            assigned[index] = ++counter;
            queue.push_back(index);
        }
        return assigned[index];
    }

    void Put(RecordType type) { out.push_back(static_cast<std::uint8_t>(type)); }
    void Byte(std::uint8_t b) { out.push_back(b); }
    // Lowest byte first: 300 in two bytes is 2C 01. The size may be at most 8, as a shift by 64
    // bits would be undefined.
    void Little(std::uint64_t value, int size)
    {
        for (int i = 0; i < size; ++i) out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
    }
    void Int32(std::int32_t value) { Little(static_cast<std::uint32_t>(value), 4); }

    // The length is counted in bytes, not characters, and goes out in groups of seven bits, lowest
    // first, with the high bit set while more follow. For 300 the low group is 2C, written as AC,
    // and the rest is 02. The loop tests at its end so that an empty string still writes its
    // single 0 byte.
    void String(const std::string& text)
    {
        if (text.size() > 0x7FFFFFFFu) Fault("a string is longer than the format allows");
        auto length = static_cast<std::uint32_t>(text.size());
        do {
            std::uint8_t b = length & 0x7F;
            length >>= 7;
            Byte(length ? (b | 0x80) : b);
        } while (length);
        out.insert(out.end(), text.begin(), text.end());
    }

    // Writes the bare value without its type, so the reader must know the type from the class, the
    // array header or a type byte written before.
    void Primitive(const Nrbf::Primitive& value)
    {
        switch (value.type) {
        case PrimitiveType::Boolean: Byte(value.bits ? 1 : 0); break;
        case PrimitiveType::Byte:
        // The low bytes of the stored bits are the value at its own width, for signed and unsigned
        // types alike.
        case PrimitiveType::SByte: Little(value.bits, 1); break;
        case PrimitiveType::Int16:
        case PrimitiveType::UInt16: Little(value.bits, 2); break;
        case PrimitiveType::Int32:
        case PrimitiveType::UInt32:
        case PrimitiveType::Single: Little(value.bits, 4); break;
        case PrimitiveType::Int64:
        case PrimitiveType::UInt64:
        case PrimitiveType::Double:
        case PrimitiveType::TimeSpan:
        case PrimitiveType::DateTime: Little(value.bits, 8); break;
        // A character has no fixed width here: it takes one to four bytes and no length before
        // them.
        case PrimitiveType::Char: Utf8(static_cast<std::uint32_t>(value.bits)); break;
        default: Fault("a " + std::string(PrimitiveTypeName(value.type)) + " cannot be written");
        }
    }

    // The first byte tells how many follow, and each later byte carries six bits. For example, E9
    // becomes C3 A9, and 20AC becomes E2 82 AC.
    void Utf8(std::uint32_t code)
    {
        if (code < 0x80) {
            Byte(static_cast<std::uint8_t>(code));
        } else if (code < 0x800) {
            Byte(static_cast<std::uint8_t>(0xC0 | (code >> 6)));
            Byte(static_cast<std::uint8_t>(0x80 | (code & 0x3F)));
        } else if (code < 0x10000) {
            Byte(static_cast<std::uint8_t>(0xE0 | (code >> 12)));
            Byte(static_cast<std::uint8_t>(0x80 | ((code >> 6) & 0x3F)));
            Byte(static_cast<std::uint8_t>(0x80 | (code & 0x3F)));
        } else {
            Byte(static_cast<std::uint8_t>(0xF0 | (code >> 18)));
            Byte(static_cast<std::uint8_t>(0x80 | ((code >> 12) & 0x3F)));
            Byte(static_cast<std::uint8_t>(0x80 | ((code >> 6) & 0x3F)));
            Byte(static_cast<std::uint8_t>(0x80 | (code & 0x3F)));
        }
    }

    // The detail that follows a member's or element's type byte. Types that fall to the default
    // have none, and nothing is written for them. A Class type needs its library's id, so Library
    // must have run for it earlier.
    void MemberTypeInfo(const MemberType& type)
    {
        switch (type.binaryType) {
        case BinaryType::Primitive:
        case BinaryType::PrimitiveArray: Byte(static_cast<std::uint8_t>(type.primitive)); break;
        case BinaryType::SystemClass: String(type.className); break;
        case BinaryType::Class:
            String(type.className);
            Int32(LibraryId(type.library));
            break;
        default: break;
        }
    }

    // Writes a complete record of its own, so it must be called before the record that needs it is
    // begun, not halfway through. An empty name means no library and writes nothing; a name seen
    // before is not repeated.
    void Library(const std::string& name)
    {
        if (name.empty() || libraries.contains(name)) return;
        std::int32_t id = ++counter;
        libraries.emplace(name, id);
        Put(RecordType::BinaryLibrary);
        Int32(id);
        String(name);
    }

    std::int32_t LibraryId(const std::string& name) const
    {
        auto found = libraries.find(name);
        // Also reached by a member or element declared as Class with an empty library name, which
        // Library passes over.
        if (found == libraries.end()) Fault("a class is declared without its library");
        return found->second;
    }

    // The caller chooses the id. Strings come here from Slot, or from Run when the root itself is
    // a string; Slot does not queue them.
    void WriteRecord(const Record& record, std::int32_t id)
    {
        if (const auto* text = std::get_if<StringRecord>(&record)) {
            Put(RecordType::BinaryObjectString);
            Int32(id);
            String(text->text);
            // The key is a view of the text inside the graph, not a copy. If the text is already
            // known, the earlier id stays.
            strings.emplace(text->text, id);
        } else if (const auto* object = std::get_if<ObjectRecord>(&record)) {
            WriteObject(*object, id);
        } else {
            WriteArray(std::get<ArrayRecord>(record), id);
        }
    }

    void WriteObject(const ObjectRecord& object, std::int32_t id)
    {
        const ClassInfo& info = *object.type;
        // Checked before a byte is written; the loop at the end relies on it when it uses one
        // index for both types and members.
        if (info.memberTypes.size() != info.memberNames.size() || object.members.size() != info.memberNames.size())
            Fault("an object of " + info.name + " does not match its member list");
        Library(info.library);
        for (const MemberType& member : info.memberTypes)
            if (member.binaryType == BinaryType::Class) Library(member.library);

        // Registers the class under this object's id before the members are written, so an object
        // of the same class nested in them already takes the short form. The id may be negative
        // when the first object was written in place.
        auto [known, added] = classes.try_emplace(object.type.get(), id);
        if (!added) {
            Put(RecordType::ClassWithId);
            Int32(id);
            Int32(known->second);
        } else {
            Put(info.library.empty() ? RecordType::SystemClassWithMembersAndTypes
                                     : RecordType::ClassWithMembersAndTypes);
            Int32(id);
            String(info.name);
            Int32(static_cast<std::int32_t>(info.memberNames.size()));
            for (const std::string& name : info.memberNames) String(name);
            // The type bytes of the whole member list come first, then the details in a second
            // pass; the two must not be interleaved.
            for (const MemberType& member : info.memberTypes) Byte(static_cast<std::uint8_t>(member.binaryType));
            for (const MemberType& member : info.memberTypes) MemberTypeInfo(member);
            if (!info.library.empty()) Int32(LibraryId(info.library));
        }
        for (std::size_t i = 0; i < object.members.size(); ++i) Slot(info.memberTypes[i], object.members[i]);
    }

    void WriteArray(const ArrayRecord& array, std::int32_t id)
    {
        std::size_t total = 1;
        // An array of 2 by 3 needs 6 items. The product starts at 1, so an empty list of lengths
        // has to be refused separately.
        for (std::int32_t length : array.lengths) total *= static_cast<std::size_t>(length);
        if (array.lengths.empty() || total != array.items.size()) Fault("an array does not match its lengths");
        const MemberType& element = array.element;
        // One-dimensional arrays of primitives, objects or strings have compact records without
        // bounds or type names. Everything else takes the general form.
        bool single = array.lengths.size() == 1 && array.arrayType == BinaryArrayType::Single;
        if (single && element.binaryType == BinaryType::Primitive) {
            Put(RecordType::ArraySinglePrimitive);
            Int32(id);
            Int32(array.lengths[0]);
            Byte(static_cast<std::uint8_t>(element.primitive));
        } else if (single && (element.binaryType == BinaryType::Object || element.binaryType == BinaryType::String)) {
            Put(element.binaryType == BinaryType::Object ? RecordType::ArraySingleObject
                                                         : RecordType::ArraySingleString);
            Int32(id);
            Int32(array.lengths[0]);
        } else {
            if (element.binaryType == BinaryType::Class) Library(element.library);
            Put(RecordType::BinaryArray);
            Int32(id);
            Byte(static_cast<std::uint8_t>(array.arrayType));
            Int32(static_cast<std::int32_t>(array.lengths.size()));
            for (std::int32_t length : array.lengths) Int32(length);
            for (std::int32_t bound : array.lowerBounds) Int32(bound);
            Byte(static_cast<std::uint8_t>(element.binaryType));
            MemberTypeInfo(element);
        }
        // Two or more nulls in a row become one record: null, null, null, x is a run of 3 and then
        // x. A lone null goes through Slot. Primitive arrays are left out because their items are
        // bare bytes with no room for a null record; a null there ends in Slot's fault.
        for (std::size_t i = 0; i < array.items.size();) {
            std::size_t nulls = 0;
            while (i + nulls < array.items.size() && std::holds_alternative<std::monostate>(array.items[i + nulls]))
                ++nulls;
            if (nulls > 1 && element.binaryType != BinaryType::Primitive) {
                NullRun(nulls);
                i += nulls;
            } else {
                Slot(element, array.items[i++]);
            }
        }
    }

    void NullRun(std::size_t count)
    {
        // The short form has one byte for the count, so 255 still fits and 256 needs the four-byte
        // form.
        if (count < 256) {
            Put(RecordType::ObjectNullMultiple256);
            Byte(static_cast<std::uint8_t>(count));
        } else {
            Put(RecordType::ObjectNullMultiple);
            Int32(static_cast<std::int32_t>(count));
        }
    }

    void Slot(const MemberType& declared, const Value& value)
    {
        // No record type precedes these bytes, so a value of another width would shift everything
        // the reader takes after it. Hence the exact match.
        if (declared.binaryType == BinaryType::Primitive) {
            const auto* primitive = std::get_if<Nrbf::Primitive>(&value);
            if (!primitive || primitive->type != declared.primitive)
                Fault("a member declared " + std::string(PrimitiveTypeName(declared.primitive)) +
                      " holds something else");
            Primitive(*primitive);
            return;
        }
        if (std::holds_alternative<std::monostate>(value)) {
            Put(RecordType::ObjectNull);
            return;
        }
        // An Object slot says nothing about the value's type, so the type byte goes along with it.
        if (const auto* primitive = std::get_if<Nrbf::Primitive>(&value)) {
            if (declared.binaryType != BinaryType::Object) Fault("a primitive value where a record is declared");
            Put(RecordType::MemberPrimitiveTyped);
            Byte(static_cast<std::uint8_t>(primitive->type));
            Primitive(*primitive);
            return;
        }
        const std::size_t index = IndexOf(std::get<Ref>(value).id);
        const Record& record = graph.At(index);
        if (const auto* text = std::get_if<StringRecord>(&record)) {
            // Looked up by text, not by record: two string records with equal text share the first
            // one's id.
            if (auto known = strings.find(text->text); known != strings.end()) {
                Reference(known->second);
                return;
            }
            std::int32_t id = ++counter;
            WriteRecord(record, id);
            return;
        }
        const auto* object = std::get_if<ObjectRecord>(&record);
        // The same value-type object in a slot declared Object is not copied but queued and
        // referred to like the others.
        bool inPlace = object && object->type->valueType &&
                       (declared.binaryType == BinaryType::Class || declared.binaryType == BinaryType::SystemClass);
        if (inPlace) {
            // Value types have no identity of their own: each use is a fresh copy, with a negative id.
            WriteObject(*object, -++counter);
            return;
        }
        // Only the reference is written now; the record follows when Run reaches it in the queue.
        Reference(Assign(index));
    }

    void Reference(std::int32_t id)
    {
        Put(RecordType::MemberReference);
        Int32(id);
    }

    const Graph& graph;
    std::vector<std::uint8_t> out;
    // The last number given out, shared by objects, strings and libraries so that no two of them
    // collide.
    std::int32_t counter = 0;
    std::vector<std::int32_t> assigned; // by the record's index in the graph: its stream id, or 0
    std::vector<std::size_t> queue;     // indexes of the records to write, in order
    std::unordered_map<std::string_view, std::int32_t> strings; // texts of the graph's own records
    // Keyed by the shared class info, not the name: two objects of one class may still declare
    // different members (a dictionary with no entries has no entry array).
    std::unordered_map<const ClassInfo*, std::int32_t> classes; // -> metadata id
    // From a library's name to the id of its record, entered as the record is written.
    std::unordered_map<std::string, std::int32_t> libraries;
};

} // namespace

std::vector<std::uint8_t> Write(const Graph& graph) { return Writer(graph).Run(); }

} // namespace Tandem::Nrbf
