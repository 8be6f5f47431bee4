/*
 * Checks the Nrbf stream format by encoding values and reading them back, and by feeding the
 * reader streams put together byte by byte. Stream builds the hand-made input; Nrbf::Read turns
 * bytes into a graph of records, and DecodeRecord goes on to a typed value, with FormatError
 * expected for bad input. The global allocation functions are replaced for the whole program so
 * that LargestAllocation can measure the biggest single request made during a read. That
 * measurement lives in two shared atomics, so one tracker at a time may be alive.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <cstring>
#include <new>
#include <stdexcept>
#include <string>
#include <vector>

#include "framework/persistence/DataFile.h"
#include "tests/framework/persistence_samples.h"

// The largest single allocation made while a tracker is alive, to show that no count read from a
// stream is trusted with memory. Replaces the global allocation functions of this test program;
// outside a tracker they only forward to malloc and free.
namespace {
// Both atomics are constant-initialized, so they are ready even for allocations made by other
// static constructors before main. They are atomic because operator new can be called from several
// threads.
std::atomic<bool> tracking{false};
std::atomic<std::size_t> largest{0};

void* Allocate(std::size_t size)
{
    if (tracking.load(std::memory_order_relaxed)) {
        std::size_t seen = largest.load(std::memory_order_relaxed);
        // Raises the maximum without a lock. When another thread changes it first, the failed
        // exchange reloads seen and the comparison runs again: with size 4096 and a new maximum of
        // 5000 the loop ends, with 3000 it tries once more.
        while (size > seen && !largest.compare_exchange_weak(seen, size)) {}
    }
    // malloc(0) may return null, which would look like running out of memory, while operator new
    // must return a usable pointer for size 0; hence at least one byte.
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
} // namespace

void* operator new(std::size_t size) { return Allocate(size); }
void* operator new[](std::size_t size) { return Allocate(size); }
// The standard library allocates some buffers with the nothrow forms (std::stable_sort's) and
// frees them with the plain delete below: both sides must be ours.
void* operator new(std::size_t size, const std::nothrow_t&) noexcept
{
    // The function is noexcept, so an exception that left it would end the program. The nothrow
    // form reports failure by returning null.
    try {
        return Allocate(size);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}
void* operator new[](std::size_t size, const std::nothrow_t& tag) noexcept { return operator new(size, tag); }
// Blocks come from malloc, so they must go back through free, which also accepts null.
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
// The sized forms ignore the size, since free does not need it, but they have to be replaced along
// with the plain ones so that each block ends in the same allocator.
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
// What a nothrow new-expression frees when the constructor throws: left to the sanitizer's, it
// would free our malloc'ed block as its own. GCC sees a new-expression's block reach free() here
// and does not know that our new is malloc.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }
#pragma GCC diagnostic pop

namespace {

using namespace Tandem;
using Nrbf::FormatError;
using Nrbf::RecordType;
using persistence_samples::EveryType;
using persistence_samples::Lines;

// Measures from construction to destruction, also when an exception leaves the scope. A second
// tracker inside the first would reset the maximum and, when destroyed, switch tracking off for
// both.
struct LargestAllocation {
    LargestAllocation()
    {
        // The old maximum is cleared before tracking starts, so a request from an earlier case
        // cannot count for this one.
        largest = 0;
        tracking = true;
    }
    ~LargestAllocation() { tracking = false; }
    std::size_t Bytes() const { return largest.load(); }
};

// Hand-made streams, for the record kinds and faults our own writer never produces.
struct Stream {
    std::vector<std::uint8_t> bytes;

    // Keeps the low 8 bits of v. Each builder method returns the same stream, so calls can be
    // chained on a temporary; the result has to be copied before the statement ends, as the case
    // tables do.
    Stream& U8(int v)
    {
        bytes.push_back(static_cast<std::uint8_t>(v));
        return *this;
    }
    Stream& Record(RecordType type) { return U8(static_cast<int>(type)); }
    // Writes the low byte first: Little(0xFFFE, 2) gives FE FF. The size is in bytes and may be at
    // most 8, the width of v.
    Stream& Little(std::uint64_t v, int size)
    {
        for (int i = 0; i < size; ++i) U8(static_cast<int>((v >> (8 * i)) & 0xFF));
        return *this;
    }
    // The cast to unsigned keeps the two's complement bits, so -1 becomes FF FF FF FF.
    Stream& I32(std::int32_t v) { return Little(static_cast<std::uint32_t>(v), 4); }
    // The length goes first, seven bits per byte with the low group first, and the high bit set
    // while more follow. A length of 200 gives C8 01. The do-while makes an empty string write its
    // one length byte of 0.
    Stream& Str(const std::string& s)
    {
        auto n = static_cast<std::uint32_t>(s.size());
        do {
            U8(static_cast<int>((n & 0x7F) | (n > 0x7F ? 0x80 : 0)));
            n >>= 7;
        } while (n);
        bytes.insert(bytes.end(), s.begin(), s.end());
        return *this;
    }
    // Writes the root id, a header id of -1 and format version 1.0. The root is named by id alone,
    // so its record may stand anywhere later in the stream.
    Stream& Header(std::int32_t root = 1)
    {
        return Record(RecordType::SerializedStreamHeader).I32(root).I32(-1).I32(1).I32(0);
    }
    Stream& End() { return Record(RecordType::MessageEnd); }
    Stream& String(std::int32_t id, const std::string& s)
    {
        return Record(RecordType::BinaryObjectString).I32(id).Str(s);
    }
    // Writes just the start of the array. The caller has to append values, references or null runs
    // for exactly length elements, unless the fault is intended.
    Stream& ObjectArray(std::int32_t id, std::int32_t length)
    {
        return Record(RecordType::ArraySingleObject).I32(id).I32(length);
    }
    Stream& Int32Member(std::int32_t v) { return Record(RecordType::MemberPrimitiveTyped).U8(8).I32(v); }
};

template <typename T> std::string TextOf(const T& value) { return DataValueText(DataValue(value)); }

// Compares texts and not values, so T needs no operator==, but it must convert to a DataValue. A
// difference that the text does not show would go unnoticed.
template <typename T> void ExpectRoundTrip(const T& value)
{
    EXPECT_EQ(TextOf(DecodeRecord<T>(EncodeRecord(value))), TextOf(value)) << DataValueTypeName(DataValue(value));
}

// Every allocation function this program replaces is paired with its own release, whichever
// form the standard library or a new-expression picks (the sanitizers check the pairing).
TEST(ReplacedAllocation, EveryFormIsReleasedByItsPartner)
{
    // The allocation succeeds and the constructor throws, which is the case where a new-expression
    // calls the nothrow operator delete by itself.
    struct RefusesToBuild {
        RefusesToBuild() { throw std::runtime_error("refused"); }
    };
    EXPECT_THROW((void)new (std::nothrow) RefusesToBuild, std::runtime_error);
    EXPECT_THROW((void)new (std::nothrow) RefusesToBuild[2], std::runtime_error);
    // std::stable_sort's buffer comes from the nothrow new and goes back through the sized delete.
    std::vector<std::string> words(64);
    // 37 and 64 share no factor, so the 64 words are the numbers 0 to 63, each once and out of
    // order: 0, 37, 10, 47 and so on.
    for (std::size_t i = 0; i < words.size(); ++i) words[i] = std::to_string((i * 37) % 64);
    std::stable_sort(words.begin(), words.end());
    EXPECT_TRUE(std::is_sorted(words.begin(), words.end()));
}

TEST(DataFileFormat, EveryValueTypeRoundTripsInATableAndAsARecordOfItsOwn)
{
    EXPECT_EQ(Lines(DecodeRecord<DataTable>(EncodeRecord(EveryType()))), Lines(EveryType()));
    EXPECT_TRUE(DecodeRecord<DataTable>(EncodeRecord(DataTable{})).empty());

    ExpectRoundTrip(std::int32_t{-7});
    // This is -2^62, which does not fit in 32 bits, so a reader that dropped the upper half would
    // be caught.
    ExpectRoundTrip(std::int64_t{-1} << 62);
    ExpectRoundTrip(-0.0f);
    ExpectRoundTrip(1e300);
    ExpectRoundTrip(true);
    ExpectRoundTrip(std::string("root text"));
    ExpectRoundTrip(engine::Color(0.1f, 0.2f, 0.3f, 0.4f));
    ExpectRoundTrip(engine::Vector2(-1.0f, 1e-30f));
    ExpectRoundTrip(engine::Vector3(7.0f, 8.0f, 9.0f));
    ExpectRoundTrip(SecuredInt(-5));
    ExpectRoundTrip(SecuredLong(std::int64_t{1} << 60));
    ExpectRoundTrip(SecuredFloat(0.3f));
    ExpectRoundTrip(SecuredDouble(-2.25));
    GameData game(2);
    game.sectorColors = {9, -9};
    ExpectRoundTrip(game);

    // A map with integer keys goes through the same dictionary form as the table. Its result is
    // compared with ==, without the detour through text.
    std::map<std::int32_t, std::string> byNumber{{1, "one"}, {-2, "minus two"}};
    EXPECT_EQ(DecodeRecord<decltype(byNumber)>(EncodeRecord(byNumber)), byNumber);
}

// A stream's ids are its writer's: counted up, negative for value types written in place, or far
// apart. Each is found, and each is refused a second time, however the graph stores it.
TEST(DataFileFormat, AGraphFindsEveryIdOnceWhereverItLies)
{
    // Mixes a dense run from 1 upwards, negative ids, and ids near both ends of the 32-bit range.
    // 3 is left out on purpose: the last check expects it to be the first free id.
    const std::vector<std::int32_t> ids = {1, 2, -3, 4, 1000000, -2000000000, 2147483647, 5,
                                           6, 7, 8,  9, 3000000, 300,         -4,         10};
    Nrbf::Graph graph;
    for (std::int32_t id : ids) ASSERT_TRUE(graph.AddWithId(id, Nrbf::StringRecord{std::to_string(id)})) << id;
    // Enough records that the ids added early, far from the rest, are now near them.
    for (std::int32_t id = 11; id < 290; ++id) ASSERT_TRUE(graph.AddWithId(id, Nrbf::StringRecord{std::to_string(id)}));
    for (std::int32_t id : ids) {
        const Nrbf::Record* record = graph.Find(id);
        ASSERT_NE(record, nullptr) << id;
        EXPECT_EQ(std::get<Nrbf::StringRecord>(*record).text, std::to_string(id));
        // A refused id must leave the graph as it was; the text was read above, before this
        // attempt.
        EXPECT_FALSE(graph.AddWithId(id, Nrbf::StringRecord{"again"})) << id;
    }
    // Ids that were never added, several of them right beside used ones: 299 and 301 around 300,
    // 999999 below 1000000, 290 just past the dense run. The last is the smallest 32-bit integer,
    // written as a subtraction because 2147483648 does not fit in an int.
    for (std::int32_t id : {0, -1, -2, 290, 299, 301, 999999, -2147483647 - 1})
        EXPECT_EQ(graph.Find(id), nullptr) << id;
    // New ids skip the ones the stream took.
    EXPECT_EQ(graph.Add(Nrbf::StringRecord{"new"}).id, 3);
    // After 3 is handed out, 4 to 289 are taken, so the next free id is 290.
    EXPECT_EQ(graph.Add(Nrbf::StringRecord{"next"}).id, 290);
}

TEST(DataFileFormat, WritesEqualStringsAndClassDeclarationsOnce)
{
    std::vector<std::uint8_t> bytes = EncodeRecord(EveryType());
    // Searches the raw bytes, where names and strings stand as plain text. Each hit moves the
    // search on by one byte, so overlapping hits would be counted too.
    auto count = [&](const std::string& text) {
        int n = 0;
        for (auto at = bytes.begin(); (at = std::search(at, bytes.end(), text.begin(), text.end())) != bytes.end();
             ++at)
            ++n;
        return n;
    };
    EXPECT_EQ(count("shared text"), 1) << "the second use is a reference";
    EXPECT_EQ(count("Tandem.SecuredInt"), 1) << "two SecuredInts, one declaration";
    EXPECT_EQ(count("LaneDash.Data, Version=1.0.0.0"), 1) << "one library record";
    EXPECT_EQ(count("HintIndex"), 1);
}

// A table written with the untyped record forms, a library of a foreign name declared between
// array elements, metadata reuse, a string used as a value by reference, a forward reference and
// a BinaryArray of primitives: all of it reads as the same kind of table.
TEST(DataFileFormat, ReadsTablesWrittenWithTheOtherRecordForms)
{
    const std::string pair =
        "System.Collections.Generic.KeyValuePair`2[[System.String, mscorlib],[System.Object, mscorlib]]";
    Stream s;
    // This declaration carries no member types, so each of the four values that follow has to be a
    // full record that names its own type.
    s.Header(1)
        .Record(RecordType::SystemClassWithMembers)
        .I32(1)
        .Str("System.Collections.Generic.Dictionary`2[[System.String, mscorlib],[System.Object, mscorlib]]")
        .I32(4)
        .Str("Version")
        .Str("Comparer")
        .Str("HashSize")
        .Str("KeyValuePairs");
    // Version 5, no comparer, hash size 7 and the entries by reference to object 2, which comes
    // later in the stream. The hash size must not be below the five entries.
    s.Int32Member(5).Record(RecordType::ObjectNull).Int32Member(7).Record(RecordType::MemberReference).I32(2);
    // The library record stands between the array's start and its first element. It must not be
    // counted as one of the five elements.
    s.ObjectArray(2, 5).Record(RecordType::BinaryLibrary).I32(3).Str("Some.Other.Assembly, Version=2.0.0.0");
    // The first entry declares the pair class under id 4; the later entries name that id and carry
    // values alone.
    s.Record(RecordType::ClassWithMembers).I32(4).Str(pair).I32(2).Str("key").Str("value").I32(3);
    s.String(5, "a").Record(RecordType::MemberPrimitiveTyped).U8(9).Little(9, 8);
    // The value of "b" is a reference to string 5, the key of the first entry, so it reads as the
    // text "a".
    s.Record(RecordType::ClassWithId).I32(6).I32(4).String(7, "b").Record(RecordType::MemberReference).I32(5);
    s.Record(RecordType::ClassWithId).I32(8).I32(4).String(9, "c");
    // Two type bytes, two primitive types and library id 3 follow the names, then the two fields.
    // Being typed, the fields stand as bare integers without records; with both at 0 the
    // SecuredInt reads as 0.
    s.Record(RecordType::ClassWithMembersAndTypes).I32(10).Str("Tandem.SecuredInt").I32(2).Str("mask").Str("scrambled");
    s.U8(0).U8(0).U8(8).U8(8).I32(3).I32(0).I32(0);
    // Object 13 has not been seen yet: its record follows the last entry, at the top level.
    // References can therefore be resolved only after the reading has gone on.
    s.Record(RecordType::ClassWithId).I32(11).I32(4).String(12, "d").Record(RecordType::MemberReference).I32(13);
    s.Record(RecordType::ClassWithId).I32(14).I32(4).String(15, "e").Record(RecordType::ObjectNull);
    s.Record(RecordType::ClassWithMembersAndTypes)
        .I32(13)
        .Str("Tandem.GameData")
        .I32(2)
        .Str("HintIndex")
        .Str("sectorColors");
    // The first member is a plain Int32 of 7; the second is declared as an array of Int32 and
    // refers to object 16, again a record still to come.
    s.U8(0).U8(7).U8(8).U8(8).I32(3).I32(7).Record(RecordType::MemberReference).I32(16);
    s.Record(RecordType::BinaryArray).I32(16).U8(0).I32(1).I32(2).U8(0).U8(8).I32(1).I32(2);
    s.End();

    EXPECT_EQ(Lines(DecodeRecord<DataTable>(s.bytes)),
              (std::vector<std::string>{"\"a\"\tInt64\t9", "\"b\"\tString\t\"a\"", "\"c\"\tSecuredInt\t0",
                                        "\"d\"\tGameData\tHintIndex=7 sectorColors=[1, 2]", "\"e\"\tNull\tnull"}));
}

TEST(DataFileFormat, ReadsEveryPrimitiveNullRunsAndMultiDimensionalArrays)
{
    Stream s;
    // The 15 slots are six primitives at 0 to 5, eleven less six nulls at 6 to 10, two references
    // at 11 and 12, a string array at 13 and a Boolean at 14. A null run fills several slots with
    // one record.
    s.Header(1).ObjectArray(1, 15);
    s.Record(RecordType::MemberPrimitiveTyped).U8(3).U8(0xC3).U8(0xA9); // Char é
    s.Record(RecordType::MemberPrimitiveTyped).U8(5).Str("12.5");       // Decimal
    s.Record(RecordType::MemberPrimitiveTyped).U8(7).Little(0xFFFE, 2); // Int16 -2
    s.Record(RecordType::MemberPrimitiveTyped).U8(16).Little(~0ull, 8); // UInt64 max
    s.Record(RecordType::MemberPrimitiveTyped).U8(10).U8(0xFF);         // SByte -1
    s.Record(RecordType::MemberPrimitiveTyped).U8(12).Little(5, 8);     // TimeSpan
    s.Record(RecordType::ObjectNullMultiple256).U8(3);                  // 3 nulls
    s.Record(RecordType::ObjectNullMultiple).I32(2);                    // 2 nulls
    s.Record(RecordType::MemberReference).I32(2);                       // the 2x3 array
    s.Record(RecordType::MemberReference).I32(3);                       // the offset array
    s.Record(RecordType::ArraySingleString)
        .I32(4)
        .I32(3)
        .String(5, "x")
        .Record(RecordType::ObjectNull)
        .Record(RecordType::MemberReference)
        .I32(5);
    s.Record(RecordType::MemberPrimitiveTyped).U8(1).U8(1); // Boolean
    // Two dimensions of 2 and 3 give six Int32 values, stored in one flat list. The last,
    // items[5], is 60.
    s.Record(RecordType::BinaryArray).I32(2).U8(2).I32(2).I32(2).I32(3).U8(0).U8(8);
    for (int i = 1; i <= 6; ++i) s.I32(i * 10);
    // One dimension of length 2 with a lower bound of -5. The bound is kept beside the items,
    // which are still indexed from 0, so "hi" is items[1].
    s.Record(RecordType::BinaryArray).I32(3).U8(3).I32(1).I32(2).I32(-5).U8(1); // SingleOffset of strings
    s.String(6, "lo").String(7, "hi");
    s.End();

    // Stops at the graph, since a decoded table does not hold several of these types, Decimal and
    // SByte among them.
    Nrbf::Graph graph = Nrbf::Read(s.bytes);
    const Nrbf::ArrayRecord& root = graph.Array(Nrbf::Value{graph.Root()}, "root");
    // An assertion and not an expectation, because the lines below index up to slot 14 and would
    // read out of range in a shorter array.
    ASSERT_EQ(root.items.size(), 15u);
    auto primitive = [&](int i) { return std::get<Nrbf::Primitive>(root.items[i]); };
    EXPECT_EQ(primitive(0).bits, 0xE9u);
    EXPECT_EQ(primitive(1).type, Nrbf::PrimitiveType::Decimal);
    EXPECT_EQ(primitive(2).AsInt64(), -2);
    EXPECT_EQ(primitive(3).bits, ~0ull);
    EXPECT_EQ(primitive(4).AsInt64(), -1);
    EXPECT_EQ(primitive(5).AsInt64(), 5);
    for (int i = 6; i < 11; ++i) EXPECT_TRUE(std::holds_alternative<std::monostate>(root.items[i])) << i;
    EXPECT_TRUE(primitive(14).AsBoolean());

    const Nrbf::ArrayRecord& grid = graph.Array(root.items[11], "grid");
    EXPECT_EQ(grid.lengths, (std::vector<std::int32_t>{2, 3}));
    EXPECT_EQ(std::get<Nrbf::Primitive>(grid.items[5]).AsInt32(), 60);
    const Nrbf::ArrayRecord& offset = graph.Array(root.items[12], "offset");
    EXPECT_EQ(offset.lowerBounds, (std::vector<std::int32_t>{-5}));
    EXPECT_EQ(graph.String(offset.items[1], "hi").text, "hi");
    const Nrbf::ArrayRecord& strings = graph.Array(root.items[13], "strings");
    EXPECT_EQ(graph.String(strings.items[2], "x").text, "x");
}

TEST(DataFileFormat, EveryTruncationAndEverySingleByteDamageFailsCleanly)
{
    GameData game(2);
    game.sectorColors = {1, 2};
    // The repeated text makes the writer use a reference, and the nested objects, array and null
    // bring in further record kinds, so the damage below reaches many parts of the reader.
    DataTable table{{"n", 1},       {"s", std::string("text")}, {"t", std::string("text")}, {"secured", SecuredInt(3)},
                    {"game", game}, {"none", std::monostate{}}};
    const std::vector<std::uint8_t> bytes = EncodeRecord(table);
    // If the intact bytes did not read, the failures below would prove nothing.
    ASSERT_EQ(Lines(DecodeRecord<DataTable>(bytes)), Lines(table));

    // Covers each proper prefix, the empty one included. The full length is left out, as that one
    // reads.
    for (std::size_t n = 0; n < bytes.size(); ++n) {
        std::vector<std::uint8_t> prefix(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(n));
        EXPECT_THROW(DecodeRecord<DataTable>(prefix), FormatError) << "truncated to " << n << " bytes";
    }
    for (std::size_t at = 0; at < bytes.size(); ++at) {
        for (std::uint8_t b : {0x00, 0x01, 0x0B, 0x7F, 0x80, 0xFF}) {
            std::vector<std::uint8_t> damaged = bytes;
            damaged[at] = b;
            // Damage need not be noticed: a changed letter in a text still reads, and so does a
            // byte set to the value it had. What is checked is that a failure is a FormatError and
            // no other standard exception.
            try {
                DecodeRecord<DataTable>(damaged);
            } catch (const FormatError&) {
            } catch (const std::exception& e) {
                ADD_FAILURE() << "byte " << at << " set to " << int(b) << ": " << e.what();
            }
        }
    }
}

TEST(DataFileFormat, RejectsMisplacedUnknownAndInconsistentRecords)
{
    struct Case {
        const char* name;
        Stream stream;
        const char* message;
    };
    auto header = [](std::int32_t root = 1) { return Stream().Header(root); };
    // Many streams stop right at the fault, without an end record. The expected message then also
    // shows that the fault is found before the reader runs into the end of the stream.
    std::vector<Case> cases = {
        {"empty stream", Stream(), "the stream is empty"},
        {"no header", Stream().End(), "does not start with a header"},
        {"version 2.0", Stream().Record(RecordType::SerializedStreamHeader).I32(1).I32(-1).I32(2).I32(0),
         "format version 2.0"},
        {"no end record", header().String(1, "x"), "the stream ends inside a record"},
        {"unknown record", header().U8(99), "unknown record type 99"},
        {"remote call", header().Record(RecordType::MethodCall), "a MethodCall record cannot stand on its own"},
        {"reference at the top", header().Record(RecordType::MemberReference).I32(1),
         "MemberReference record cannot stand"},
        {"second header", header().Header(), "a header record cannot stand on its own"},
        {"bytes after the end", header().String(1, "x").End().U8(0), "1 bytes follow the end"},
        {"dangling reference", header().ObjectArray(1, 1).Record(RecordType::MemberReference).I32(99).End(),
         "reference to object 99, which the stream does not hold"},
        {"missing root", header(5).String(1, "x").End(), "the root object 5 is not in the stream"},
        {"duplicate id", header().String(1, "x").String(1, "y").End(), "object id 1 appears twice"},
        {"unknown metadata", header().Record(RecordType::ClassWithId).I32(1).I32(9).End(), "names class metadata 9"},
        {"undeclared library", header().Record(RecordType::ClassWithMembers).I32(1).Str("C").I32(0).I32(7).End(),
         "library 7 is not declared"},
        {"library declared twice",
         header().Record(RecordType::BinaryLibrary).I32(2).Str("A").Record(RecordType::BinaryLibrary).I32(2).Str("B"),
         "library 2 is declared twice"},
        {"primitive in a string array",
         header().Record(RecordType::ArraySingleString).I32(1).I32(1).Int32Member(3).End(),
         "a primitive value stands where a string is declared"},
        {"string where an int array is declared",
         header()
             .Record(RecordType::SystemClassWithMembersAndTypes)
             .I32(1)
             .Str("C")
             .I32(1)
             .Str("m")
             .U8(7)
             .U8(8)
             .String(2, "x"),
         "a BinaryObjectString record stands where an array of System.Int32 is declared"},
        {"unknown primitive type", header().Record(RecordType::ArraySinglePrimitive).I32(1).I32(1).U8(4),
         "primitive type 4"},
        {"unknown binary type",
         header().Record(RecordType::SystemClassWithMembersAndTypes).I32(1).Str("C").I32(1).Str("m").U8(9),
         "binary type 9"},
        {"null run past the array", header().ObjectArray(1, 2).Record(RecordType::ObjectNullMultiple256).U8(3).End(),
         "a run of 3 nulls overruns the 2 values left"},
        {"run of no nulls", header().ObjectArray(1, 2).Record(RecordType::ObjectNullMultiple256).U8(0),
         "a run of 0 nulls"},
        {"negative length", header().ObjectArray(1, -1), "an array length is negative"},
        {"char not UTF-8", header().ObjectArray(1, 1).Record(RecordType::MemberPrimitiveTyped).U8(3).U8(0xFF),
         "a char is not UTF-8"},
        {"rank 0", header().Record(RecordType::BinaryArray).I32(1).U8(0).I32(0), "an array of rank 0"},
        {"object id 0", header(0).String(0, "x").End(), "object id 0 is not allowed"},
    };
    for (const Case& c : cases) {
        try {
            Nrbf::Read(c.stream.bytes);
            ADD_FAILURE() << c.name << ": read without an error";
        } catch (const FormatError& e) {
            // The message is matched as a part of the whole text, so the reader may add details
            // around it without breaking the case.
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << c.name << ": " << e.what();
        }
    }
}

TEST(DataFileFormat, HugeCountsFailBeforeAnythingIsAllocatedForThem)
{
    struct Case {
        const char* name;
        Stream stream;
        const char* message;
    };
    auto header = [] { return Stream().Header(); };
    // The length FF FF FF FF 07 is 28 one-bits and then 7, which gives 2147483647. Twelve ints
    // over 12 bytes check that element size counts, since 48 bytes are needed. The 65536 x 65536
    // array has 2^32 elements, a product that would wrap to 0 in 32 bits and then look harmless.
    std::vector<Case> cases = {
        {"string of 2^31 - 1 bytes",
         header().Record(RecordType::BinaryObjectString).I32(1).U8(0xFF).U8(0xFF).U8(0xFF).U8(0xFF).U8(0x07),
         "the stream ends inside a string (2147483647 bytes needed"},
        {"string length past 2^31",
         header().Record(RecordType::BinaryObjectString).I32(1).U8(0xFF).U8(0xFF).U8(0xFF).U8(0xFF).U8(0x0F),
         "a string length runs past 5 bytes or 2^31 - 1"},
        {"string length of six bytes",
         header().Record(RecordType::BinaryObjectString).I32(1).U8(0x80).U8(0x80).U8(0x80).U8(0x80).U8(0x80).U8(0x01),
         "a string length runs past 5 bytes or 2^31 - 1"},
        {"2^31 - 1 members", header().Record(RecordType::SystemClassWithMembers).I32(1).Str("C").I32(0x7FFFFFFF),
         "more than the rest of the stream can hold"},
        {"2^31 - 1 longs", header().Record(RecordType::ArraySinglePrimitive).I32(1).I32(0x7FFFFFFF).U8(9),
         "more than the rest of the stream can hold"},
        {"more ints than bytes",
         header().Record(RecordType::ArraySinglePrimitive).I32(1).I32(12).U8(8).I32(1).I32(2).I32(3),
         "the stream ends inside the array's values"},
        {"2^31 - 1 objects", header().ObjectArray(1, 0x7FFFFFFF), "more than the rest of the stream can hold"},
        {"a run of 2^31 - 1 nulls", header().ObjectArray(1, 1).Record(RecordType::ObjectNullMultiple).I32(0x7FFFFFFF),
         "overruns the 1 values left"},
        {"rank 2^31 - 1", header().Record(RecordType::BinaryArray).I32(1).U8(2).I32(0x7FFFFFFF),
         "ends inside the array lengths"},
        {"65536 x 65536 elements",
         header().Record(RecordType::BinaryArray).I32(1).U8(2).I32(2).I32(0x10000).I32(0x10000).U8(2),
         "more than the rest of the stream can hold"},
    };
    for (const Case& c : cases) {
        // Made anew for each case, after the streams are built, so that building them is not
        // measured.
        LargestAllocation allocation;
        try {
            Nrbf::Read(c.stream.bytes);
            ADD_FAILURE() << c.name << ": read without an error";
        } catch (const FormatError& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << c.name << ": " << e.what();
        }
        // The limit applies to the largest single request and covers the error texts as well. A
        // buffer sized from one of the huge counts would exceed it at once.
        EXPECT_LT(allocation.Bytes(), 4096u) << c.name;
    }
}

TEST(DataFileFormat, DeepNestingAndEndlessSharingAreRefused)
{
    Stream nested;
    nested.Header();
    // Each array holds one element, the next array, and the innermost is left unfinished. The
    // reader must refuse the depth at 64 levels, before it would notice the missing end.
    for (int depth = 1; depth <= 100; ++depth) nested.ObjectArray(depth, 1);
    try {
        Nrbf::Read(nested.bytes);
        ADD_FAILURE() << "100 nested arrays read";
    } catch (const FormatError& e) {
        EXPECT_NE(std::string(e.what()).find("records nest deeper than 64 levels"), std::string::npos) << e.what();
    }

    // One 64 KiB text under 2048 keys: a 120 KB file that would decode to 128 MiB.
    auto shared = [](int keys) {
        Nrbf::Graph graph;
        // The text is added once and each entry refers to it, so the file grows by a short key and
        // a reference per entry while the decoded size grows by 64 KiB. With 16 keys that is 1
        // MiB, which is accepted.
        Nrbf::Ref text = graph.Add(Nrbf::StringRecord{std::string(64 * 1024, 'x')});
        std::vector<std::pair<Nrbf::Value, Nrbf::Value>> entries;
        for (int i = 0; i < keys; ++i)
            entries.emplace_back(graph.Add(Nrbf::StringRecord{"k" + std::to_string(i)}), text);
        graph.SetRoot(
            std::get<Nrbf::Ref>(codec_detail::EncodeDictionary(graph, DataCodec<DataTable>::Classes(), entries)));
        return Nrbf::Write(graph);
    };
    EXPECT_EQ(DecodeRecord<DataTable>(shared(16)).size(), 16u) << "modest sharing is fine";
    std::vector<std::uint8_t> bomb = shared(2048);
    // Shows that the input itself is small, so the refusal has to come from the size after
    // decoding and not from that of the file.
    EXPECT_LT(bomb.size(), 150'000u);
    try {
        DecodeRecord<DataTable>(bomb);
        ADD_FAILURE() << "the shared text expanded";
    } catch (const FormatError& e) {
        EXPECT_NE(std::string(e.what()).find("would expand past"), std::string::npos) << e.what();
    }
}

TEST(DataFileFormat, WellFormedStreamsThatAreNotTablesSayWhatTheyHold)
{
    // Takes a plain function pointer, which the lambdas without captures convert to. Each gets the
    // graph that will be written, because the references it returns are ids in that graph.
    auto table = [](std::vector<std::pair<Nrbf::Value, Nrbf::Value>> (*entries)(Nrbf::Graph&)) {
        Nrbf::Graph graph;
        auto list = entries(graph);
        graph.SetRoot(
            std::get<Nrbf::Ref>(codec_detail::EncodeDictionary(graph, DataCodec<DataTable>::Classes(), list)));
        return Nrbf::Write(graph);
    };
    struct Case {
        const char* name;
        std::vector<std::uint8_t> bytes;
        const char* message;
    };
    const std::string wanted = "not a System.Collections.Generic.Dictionary`2[System.String,System.Object]";
    // These streams can be read as graphs; what fails is the step from graph to table. The first
    // three have the wrong root, the others are tables with one bad entry.
    std::vector<Case> cases = {
        {"a table of ints", EncodeRecord(std::map<std::string, std::int32_t>{{"level", 3}}),
         "the stream holds a System.Collections.Generic.Dictionary`2[System.String,System.Int32]"},
        {"a record", EncodeRecord(SecuredInt(3)), "the stream holds a Tandem.SecuredInt"},
        {"a string", EncodeRecord(std::string("x")), "the stream holds a string"},
        {"a byte value", table([](Nrbf::Graph& g) {
             return std::vector<std::pair<Nrbf::Value, Nrbf::Value>>{
                 {g.Add(Nrbf::StringRecord{"k"}), Nrbf::Primitive::Of(Nrbf::PrimitiveType::Byte, 1)}};
         }),
         "a value is a System.Byte, which a table does not hold"},
        {"a null key", table([](Nrbf::Graph&) {
             return std::vector<std::pair<Nrbf::Value, Nrbf::Value>>{{Nrbf::Value{}, Nrbf::Value{}}};
         }),
         "an entry of the table has a null key"},
        {"a key twice", table([](Nrbf::Graph& g) {
             // The keys are added by two separate calls with equal text, so the duplicate has to
             // be found by content.
             return std::vector<std::pair<Nrbf::Value, Nrbf::Value>>{
                 {g.Add(Nrbf::StringRecord{"k"}), Nrbf::Primitive::Int32(1)},
                 {g.Add(Nrbf::StringRecord{"k"}), Nrbf::Primitive::Int32(2)}};
         }),
         "a key appears twice in the table"},
    };
    for (const Case& c : cases) {
        try {
            DecodeRecord<DataTable>(c.bytes);
            ADD_FAILURE() << c.name << ": decoded as a table";
        } catch (const FormatError& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << c.name << ": " << e.what();
            // The second half of the message is checked for two cases picked by their names, "a
            // table of ints" and "a record". Renaming either one silently drops this check.
            if (std::string(c.name).starts_with("a table") || std::string(c.name) == "a record") {
                EXPECT_NE(std::string(e.what()).find(wanted), std::string::npos) << c.name;
            }
        }
    }
}

} // namespace
