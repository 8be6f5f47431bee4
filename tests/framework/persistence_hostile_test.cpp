/*
 * Puts damaged, misshapen or left-over files into a data directory, opens a store on them, and
 * checks what the store logs and what it leaves on disk. Table and RecordNamed build streams that
 * can be parsed but are wrong in a chosen part. ExpectUnreadableTable writes such bytes as
 * data.dat, opens a CommonDataStorage there and looks for the error line and the .corrupt copy.
 * The checks share the fixture's directory and log sink, so the log is cleared before a store
 * opens and the .corrupt copy is removed before the next bytes are tried.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <new>
#include <string>
#include <vector>

#include "framework/persistence/BinaryDataStorage.h"
#include "framework/persistence/CommonDataStorage.h"
#include "tests/framework/persistence_samples.h"
#include "tests/support/TestSupport.h"

// A decoder that runs out of memory, to show that such a failure is the file's and not the game's.
namespace {
struct Exhausting {};
} // namespace

// Inherits the Int32 codec for whatever it does not replace, so an Exhausting is written as a
// well-formed stream holding the integer 7, and the failure comes from Decode and not from the
// format checks. It stands outside the unnamed namespace because a specialization must be declared
// in a namespace that encloses Tandem.
template <> struct Tandem::DataCodec<Exhausting> : Tandem::DataCodec<std::int32_t> {
    static Nrbf::Value Encode(Nrbf::Graph& graph, const Exhausting&)
    {
        return DataCodec<std::int32_t>::Encode(graph, 7);
    }
    static Exhausting Decode(DecodeContext&, const Nrbf::Value&) { throw std::bad_alloc(); }
};

namespace {

namespace fs = std::filesystem;
using namespace Tandem;
using persistence_samples::EveryType;

// The type as error texts show it, without assembly names; the expected error line is built from
// this short form.
const std::string TableType = "System.Collections.Generic.Dictionary`2[System.String,System.Object]";

class HostileFileTest : public testsupport::EngineTest {
protected:
    std::string PathOf(const std::string& name) const { return DataDir() + "/" + name; }

    // The stream is a temporary, so it is flushed and closed at the end of the statement, before a
    // store opens the same path. Binary mode keeps newline bytes from being translated.
    static void WriteFile(const std::string& path, const std::vector<std::uint8_t>& bytes)
    {
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    // A file that cannot be opened gives an empty vector, so comparing with non-empty bytes also
    // shows that the file exists.
    static std::vector<std::uint8_t> ReadFile(const std::string& path)
    {
        std::ifstream in(path, std::ios::binary);
        return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), {});
    }

    // Opens `bytes` as the player's table: it must load empty with the error line naming
    // `reason`, and the file must be kept aside exactly as it was.
    void ExpectUnreadableTable(const std::string& name, const std::vector<std::uint8_t>& bytes,
                               const std::string& reason)
    {
        std::string path = PathOf("data.dat");
        WriteFile(path, bytes);
        // Without this, an error line left by an earlier call in the same test could satisfy the
        // checks below.
        LogSink().Clear();
        {
            // The inner scope destroys the store before the files are examined, so the checks see
            // the disk as it is after the store's whole life.
            CommonDataStorage store(path);
            EXPECT_TRUE(store.Data().empty()) << name;
        }
        EXPECT_TRUE(
            LogSink().Contains(engine::LogLevel::Error, "Exception deserialize " + path + " as " + TableType + ": "))
            << name;
        EXPECT_TRUE(LogSink().Contains(engine::LogLevel::Error, reason)) << name << ": wanted " << reason;
        // The bad file must be moved and not copied: nothing may remain at the original path, and
        // the bytes under .corrupt must equal those written.
        EXPECT_FALSE(fs::exists(path)) << name;
        EXPECT_EQ(ReadFile(path + ".corrupt"), bytes) << name << ": the bad file is kept as it was";
        for (const engine::MemoryLogSink::Entry& entry : LogSink().Entries())
            EXPECT_LT(entry.message.size(), 2000u) << name << ": error texts stay short";
        // Callers run many cases in a row on the same path, so each must start without the copy
        // the last one left.
        fs::remove(path + ".corrupt");
    }
};

// A table written the way the runtime writes one, with its parts as given: the dictionary's member
// names, its hash size, how many entries it holds and the member names of each entry.
std::vector<std::uint8_t> Table(std::vector<std::string> members, std::int32_t hashSize, int entries,
                                std::vector<std::string> pairMembers = {"key", "value"})
{
    // Starts from the codec's own class declarations, so a table differs from a real one just in
    // what the caller changes.
    const codec_detail::DictionaryClasses& classes = DataCodec<DataTable>::Classes();
    // Works on a copy, as the declarations are shared with the codec. The type list is resized
    // with the names: surplus types are dropped and added members are declared as Object, so names
    // and types stay equal in number.
    auto Renamed = [](const Nrbf::ClassInfo& info, const std::vector<std::string>& names) {
        auto copy = std::make_shared<Nrbf::ClassInfo>(info);
        copy->memberNames = names;
        copy->memberTypes.resize(names.size(), Nrbf::MemberType::Simple(Nrbf::BinaryType::Object));
        return copy;
    };
    auto dictionary = Renamed(*classes.filled, members);
    auto pair = Renamed(*classes.pair, pairMembers);

    Nrbf::Graph graph;
    Nrbf::ArrayRecord array;
    array.element = Nrbf::MemberType::SystemClass(classes.pairName);
    // The declared length must equal the number of items added by the loop; entry i has the key
    // "key<i>" and the Int32 value i.
    array.lengths = {entries};
    for (int i = 0; i < entries; ++i)
        array.items.emplace_back(graph.Add(Nrbf::ObjectRecord{
            pair, {graph.Add(Nrbf::StringRecord{"key" + std::to_string(i)}), Nrbf::Primitive::Int32(i)}}));
    Nrbf::Ref pairs = graph.Add(std::move(array));
    Nrbf::Ref comparer = graph.Add(Nrbf::ObjectRecord{classes.comparer, {}});
    std::vector<Nrbf::Value> values = {Nrbf::Primitive::Int32(entries), comparer, Nrbf::Primitive::Int32(hashSize),
                                       pairs};
    // Keeps one value per member name. Three names drop the reference to the entries, which gives
    // a table without KeyValuePairs; five names add an Int32 0 for the extra member.
    values.resize(members.size(), Nrbf::Primitive::Int32(0));
    graph.SetRoot(graph.Add(Nrbf::ObjectRecord{dictionary, std::move(values)}));
    return Nrbf::Write(graph);
}

// A stream whose one record is of a class named `name`.
std::vector<std::uint8_t> RecordNamed(const std::string& name)
{
    Nrbf::Graph graph;
    graph.SetRoot(graph.Add(Nrbf::ObjectRecord{codec_detail::MakeClass(name, "", {}, false), {}}));
    return Nrbf::Write(graph);
}

// Nested(2) is "G`1[[G`1[[A, asm]], asm]]". Each level adds 12 characters, so a depth of 100000
// gives a name of 1,200,001. Loops build it, so the depth costs no stack here.
std::string Nested(int depth)
{
    std::string name;
    for (int i = 0; i < depth; ++i) name += "G`1[[";
    name += "A";
    for (int i = 0; i < depth; ++i) name += ", asm]]";
    return name;
}

TEST_F(HostileFileTest, DeeplyNestedTypeNamesAreUnreadableWithAShortError)
{
    // The helper also holds each log message under 2000 characters, so this name of over a million
    // must not be copied whole into the error.
    ExpectUnreadableTable("a name nested 100000 deep", RecordNamed(Nested(100000)),
                          "a type name nests deeper than 16 brackets");
    // Each level of G`1[[...]] is two brackets deep.
    ExpectUnreadableTable("brackets 18 deep", RecordNamed(Nested(9)), "a type name nests deeper than 16 brackets");
    // Nested as deep as allowed, it reads, and the message shows it without its assemblies.
    ExpectUnreadableTable("brackets 16 deep", RecordNamed(Nested(8)),
                          "the stream holds a G`1[G`1[G`1[G`1[G`1[G`1[G`1[G`1[A]]]]]]]], not a ");
}

TEST_F(HostileFileTest, TypeNamesShowWithoutAssembliesAndWithinABound)
{
    struct Case {
        std::string name;
        std::string shown;
    };
    const std::string core = "mscorlib, Version=4.0.0.0, Culture=neutral, PublicKeyToken=b77a5c561934e089";
    // Each argument's double brackets become single ones and its assembly name goes, while an
    // array suffix such as [] stays. The assembly name holds commas itself, so cutting at the
    // first comma of the whole name would lose the second argument. The last two names have
    // unbalanced brackets and must still give a text.
    std::vector<Case> cases = {
        {"Tandem.GameData", "Tandem.GameData"},
        {"System.Collections.Generic.Dictionary`2[[System.String, " + core + "],[System.Object, " + core + "]]",
         "System.Collections.Generic.Dictionary`2[System.String,System.Object]"},
        {"System.Collections.Generic.KeyValuePair`2[[System.String, " + core + "],[System.Int32, " + core + "]][]",
         "System.Collections.Generic.KeyValuePair`2[System.String,System.Int32][]"},
        {"Dictionary`2[System.String, System.Object]", "Dictionary`2[System.String,System.Object]"},
        {"Outer`1[[Inner`1[[A, asm]], asm]], asm", "Outer`1[Inner`1[A]]"},
        {"Unbalanced`1[[A, asm", "Unbalanced`1[A"},
        {"]]]", "]]]"},
    };
    for (const Case& c : cases) EXPECT_EQ(Nrbf::DisplayName(c.name), c.shown) << c.name;

    // However long or deep a name is, its text is cut short (and made without recursion).
    for (const std::string& huge : {Nested(200000), std::string(1 << 20, 'x')}) {
        std::string shown = Nrbf::DisplayName(huge);
        EXPECT_LE(shown.size(), 250u);
        EXPECT_TRUE(shown.ends_with("...")) << shown;
    }
}

TEST_F(HostileFileTest, AnyFailureWhileDecodingIsTheFilesMemoryIncluded)
{
    std::string path = PathOf("record.dat");
    // The stream must be well formed, or the store would report a format error and never reach the
    // Decode that throws.
    WriteFile(path, EncodeRecord(Exhausting{}));
    LogSink().Clear();
    BinaryDataStorage<Exhausting> store(path);
    EXPECT_TRUE(LogSink().Contains(engine::LogLevel::Error, "decoding it needs more memory than there is"));
    EXPECT_FALSE(fs::exists(path));
    EXPECT_EQ(ReadFile(path + ".corrupt"), EncodeRecord(Exhausting{}));
}

TEST_F(HostileFileTest, ATableWhosePartsDoNotMatchTheRuntimesIsUnreadable)
{
    // The runtime's member names in their order. Most cases below change one part of an otherwise
    // consistent table, so the expected reason points at that part. A hash size below the number
    // of entries is refused, as with 1 bucket for 2 entries.
    const std::vector<std::string> members = {"Version", "Comparer", "HashSize", "KeyValuePairs"};
    struct Case {
        const char* name;
        std::vector<std::uint8_t> bytes;
        const char* reason;
    };
    std::vector<Case> cases = {
        {"the entries renamed", Table({"Version", "Comparer", "HashSize", "KeyValuePairz"}, 3, 2),
         "the table's members are \"Version\", \"Comparer\", \"HashSize\", \"KeyValuePairz\", not Version"},
        {"the hash size renamed", Table({"Version", "Comparer", "HashSizz", "KeyValuePairs"}, 3, 2),
         "the table's members are"},
        {"a member too many", Table({"Version", "Comparer", "HashSize", "KeyValuePairs", "Extra"}, 3, 2),
         "the table's members are"},
        {"a member twice", Table({"Version", "Comparer", "HashSize", "HashSize"}, 3, 2), "the table's members are"},
        {"no members", Table({}, 3, 2), "the table's members are none"},
        {"fewer buckets than entries", Table(members, 1, 2), "the table has 2 entries but a hash size of 1"},
        {"entries with a hash size of 0", Table(members, 0, 2), "the table has entries but a hash size of 0"},
        {"a negative hash size", Table(members, -3, 2), "the table's hash size is negative (-3)"},
        {"a hash size without entries", Table({"Version", "Comparer", "HashSize"}, 3, 0),
         "the table has a hash size of 3 but no entries"},
        {"an entry's key renamed", Table(members, 3, 2, {"kez", "value"}),
         "an entry of the table has the members \"kez\", \"value\", not key and value"},
    };
    for (const Case& c : cases) ExpectUnreadableTable(c.name, c.bytes, c.reason);

    // What the runtimes write still reads: a table never filled, one emptied after use (its
    // buckets remain), and one with spare buckets.
    EXPECT_TRUE(DecodeRecord<DataTable>(Table({"Version", "Comparer", "HashSize"}, 0, 0)).empty());
    // With 0 entries the table still carries an empty entries array. That separates it from the
    // refused case above, where the hash size is 3 and the KeyValuePairs member is absent.
    EXPECT_TRUE(DecodeRecord<DataTable>(Table(members, 3, 0)).empty());
    EXPECT_EQ(DecodeRecord<DataTable>(Table(members, 7, 2)).size(), 2u);
    EXPECT_EQ(DecodeRecord<DataTable>(EncodeRecord(EveryType())).size(), EveryType().size());
}

TEST_F(HostileFileTest, OpeningAStoreSweepsWhatInterruptedSavesLeft)
{
    std::string path = PathOf("data.dat");
    // A real save provides the files that must survive. Being the first, it leaves data.dat and
    // data.dat.digest but no data.dat.previous, as the list at the end shows.
    CommonDataStorage(path).Save(DataTable{{"level", 3}});
    // Age is what tells a leftover from a save in progress, so stale files are dated one hour back
    // and the others keep the present time.
    auto Make = [&](const std::string& name, bool stale) {
        WriteFile(PathOf(name), {1, 2, 3});
        if (stale) fs::last_write_time(PathOf(name), fs::file_time_type::clock::now() - std::chrono::hours(1));
    };
    Make("data.dat.tmp-Ab12Cd", true);
    Make("data.dat.tmp-Zz99zz", true);
    Make("data.dat.previous.tmp-Ab12Cd", true); // the temporaries of the other two files of a save
    Make("data.dat.digest.tmp-Ab12Cd", true);
    Make("data.dat.tmp-Fresh1", false); // a save that may still be running elsewhere
    // Seven characters follow "tmp-" here, against six in the names that are swept.
    Make("data.dat.tmp-longer1", true); // not a name a save makes
    Make("other.dat.tmp-Ab12Cd", true); // another store's
    Make("data.dat.corrupt", true);     // kept on purpose
    // Its name and age both fit a leftover, but it is a directory, and the sweep must leave it
    // alone.
    fs::create_directory(PathOf("data.dat.tmp-Dir123"));
    fs::last_write_time(PathOf("data.dat.tmp-Dir123"), fs::file_time_type::clock::now() - std::chrono::hours(1));

    LogSink().Clear();
    CommonDataStorage store(path);
    EXPECT_EQ(store.GetInt("level"), 3);
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(DataDir())) names.push_back(entry.path().filename().string());
    // Directory iteration has no fixed order, so the names are sorted before they are compared
    // with a fixed list.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"data.dat", "data.dat.corrupt", "data.dat.digest", "data.dat.tmp-Dir123",
                                               "data.dat.tmp-Fresh1", "data.dat.tmp-longer1", "other.dat.tmp-Ab12Cd"}));
    EXPECT_TRUE(
        LogSink().Contains(engine::LogLevel::Warning, "data.dat.tmp-Ab12Cd, left by a save that was interrupted"));
}

// Every file under hostile/ (damaged files, and what the fuzzers found) opened as the player's
// table: each gives an error line and is kept aside as it was.
TEST_F(HostileFileTest, TheHostileCorpusGivesClearErrorsAndIsKeptAside)
{
    fs::path folder = testsupport::TestsDirectory() / "framework" / "hostile";
    std::vector<fs::path> files;
    for (const auto& entry : fs::directory_iterator(folder))
        if (entry.path().extension() == ".dat") files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    // Stops the test if no .dat file was found; otherwise the loop would run zero times and the
    // test would pass without checking anything.
    ASSERT_FALSE(files.empty()) << folder;
    for (const fs::path& file : files) ExpectUnreadableTable(file.filename().string(), ReadFile(file.string()), "");
}

} // namespace
