// Round trips through the runtime's own binary formatter (Mono): the peer reads the files we
// write and writes files we read. The C# sources are compiled into a temporary folder on first
// use; without mcs and mono on the PATH the tests skip.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <charconv>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "framework/persistence/DataFile.h"
#include "tests/framework/persistence_samples.h"
#include "tests/support/TestSupport.h"

// Every test goes through one shared Peer, compiled on the first call to Peer::Get() and kept
// until the process ends. Calling it spawns mono and hands back the exit code and both output
// streams as an Outcome. Its listing passes through Canonical, so tables are compared as vectors
// of text lines against Lines from the samples. Each run overwrites the same two capture files in
// the peer's folder, so runs must follow one another, while the data files live in a folder made
// afresh for each test.
extern char** environ;

namespace {

namespace fs = std::filesystem;
using namespace Tandem;
using persistence_samples::EveryType;
using persistence_samples::Lines;

// Tries the PATH entries from left to right and returns the first hit; an unset PATH gives no
// entries and so no program.
std::optional<std::string> FindProgram(const std::string& name)
{
    const char* path = std::getenv("PATH");
    std::stringstream dirs(path ? path : "");
    for (std::string dir; std::getline(dirs, dir, ':');) {
        // An empty entry means the current directory: "/usr/bin::/bin" tries ./name second.
        fs::path candidate = fs::path(dir.empty() ? "." : dir) / name;
        if (::access(candidate.c_str(), X_OK) == 0) return candidate.string();
    }
    return std::nullopt;
}

struct Outcome {
    // Stays -1 when the program could not be started, a value no normal exit status (0 to 255) can
    // take.
    int exitCode = -1;
    std::string out;
    std::string err;
};

std::string Slurp(const fs::path& path)
{
    // Binary mode keeps the bytes as written. A file that cannot be opened reads as an empty
    // string.
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Runs a program with an argument vector (no shell), its output captured in files beside `scratch`.
Outcome Execute(const std::vector<std::string>& argv, const fs::path& scratch)
{
    fs::path outPath = scratch / "peer.out";
    fs::path errPath = scratch / "peer.err";
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The child opens the files on its own descriptors, leaving the test's output alone; O_TRUNC
    // drops what an earlier, longer run left behind.
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    std::vector<char*> args;
    // These pointers borrow from argv, which outlives the call; the list must end with a null
    // pointer.
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    Outcome run;
    pid_t pid = 0;
    // posix_spawn does not search PATH, so argv[0] must already be a usable path such as
    // FindProgram returns.
    if (posix_spawn(&pid, argv[0].c_str(), &actions, nullptr, args.data(), environ) == 0) {
        int status = 0;
        ::waitpid(pid, &status, 0);
        // Death by a signal has no exit status and is reported as -1 too.
        run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    posix_spawn_file_actions_destroy(&actions);
    // Read only after waitpid, when the child has finished writing.
    run.out = Slurp(outPath);
    run.err = Slurp(errPath);
    return run;
}

// The compiled peer, shared by the tests of this file.
struct Peer {
    std::string mono;
    fs::path dir;
    fs::path exe;
    std::string problem; // why there is no peer

    static Peer& Get()
    {
        // A function-local static is built once, and its destructor removes the folder at exit.
        static Peer peer = Build();
        return peer;
    }

    Peer() = default;
    // Declaring the move constructor rules out copies; a copy going out of scope would delete the
    // folder that the other one still uses.
    Peer(Peer&&) = default;
    ~Peer()
    {
        // The error_code overload keeps a failed removal from throwing out of the destructor.
        std::error_code ec;
        if (!dir.empty()) fs::remove_all(dir, ec);
    }

    static Peer Build()
    {
        Peer peer;
        auto mcs = FindProgram("mcs");
        auto mono = FindProgram("mono");
        if (!mcs || !mono) {
            peer.problem =
                "mcs or mono is not installed (Debian packages mono-mcs and mono-runtime): peer tests skipped";
            return peer;
        }
        peer.mono = *mono;
        peer.dir = testsupport::MakeTempDir("lanedash-peer");
        fs::path sources = testsupport::TestsDirectory() / "framework" / "peer";
        // Library and program share a folder because mono looks for referenced assemblies beside
        // the executable.
        fs::path library = peer.dir / "LaneDash.Data.dll";
        peer.exe = peer.dir / "DataPeer.exe";
        Outcome lib = Execute(
            {*mcs, "-nologo", "-target:library", "-out:" + library.string(), (sources / "DataTypes.cs").string()},
            peer.dir);
        // The program references the library, so it comes second. If the library fails, its
        // Outcome stands in for the program's, and one check below reports whichever step broke.
        Outcome exe = lib.exitCode != 0 ? lib
                                        : Execute({*mcs, "-nologo", "-r:" + library.string(),
                                                   "-out:" + peer.exe.string(), (sources / "DataPeer.cs").string()},
                                                  peer.dir);
        if (exe.exitCode != 0) peer.problem = "the peer does not compile:\n" + exe.out + exe.err;
        return peer;
    }

    Outcome operator()(const std::vector<std::string>& args) const
    {
        std::vector<std::string> argv = {mono, exe.string()};
        argv.insert(argv.end(), args.begin(), args.end());
        return Execute(argv, dir);
    }
};

class PeerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Missing tools skip the test, whereas a peer that does not compile fails it. Both leave
        // before dir is set, and TearDown still runs, hence its check for an empty path.
        if (!FindProgram("mcs") || !FindProgram("mono")) GTEST_SKIP() << Peer::Get().problem;
        ASSERT_TRUE(Peer::Get().problem.empty()) << Peer::Get().problem;
        dir = testsupport::MakeTempDir("lanedash-peer-files");
    }
    void TearDown() override
    {
        std::error_code ec;
        if (!dir.empty()) fs::remove_all(dir, ec);
    }

    fs::path dir;
};

std::vector<std::string> SplitLines(const std::string& text)
{
    std::vector<std::string> lines;
    std::stringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// The peer prints numbers in the runtime's round-trip form ("3.1415926535897931", "3E-07"); parse
// each back to the value's own width and print it the way our listing does, so lines compare.
std::string Canonical(const std::string& line)
{
    std::size_t typeAt = line.find('\t');
    // With no first tab, typeAt + 1 wraps round to 0 and this search finds nothing either, so the
    // check below covers both cases.
    std::size_t valueAt = line.find('\t', typeAt + 1);
    if (typeAt == std::string::npos || valueAt == std::string::npos) return line;
    std::string type = line.substr(typeAt + 1, valueAt - typeAt - 1);
    // Width matters: "0.100000001" read as a float prints as "0.1", but read as a double it would
    // keep all its digits.
    bool single =
        type == "Single" || type == "Color" || type == "Vector2" || type == "Vector3" || type == "SecuredFloat";
    bool dbl = type == "Double" || type == "SecuredDouble";
    if (!single && !dbl) return line;
    std::string value = line.substr(valueAt + 1);
    std::string result;
    for (const char* p = value.c_str(); *p;) {
        // Anything that does not begin a number, such as brackets and commas between components,
        // is copied unchanged.
        bool number = std::isdigit(static_cast<unsigned char>(p[0])) ||
                      (p[0] == '-' && (std::isdigit(static_cast<unsigned char>(p[1])) || p[1] == 'I')) ||
                      std::strncmp(p, "NaN", 3) == 0 || std::strncmp(p, "Infinity", 8) == 0;
        if (!number) {
            result += *p++;
            continue;
        }
        char* end = nullptr;
        char buffer[32];
        // The parse also sets end, from which the scan resumes. For a Vector3, "3E-07" comes out
        // as "3e-07".
        auto printed = single ? std::to_chars(buffer, buffer + 32, std::strtof(p, &end))
                              : std::to_chars(buffer, buffer + 32, std::strtod(p, &end));
        result.append(buffer, printed.ptr);
        p = end;
    }
    return line.substr(0, valueAt + 1) + result;
}

std::vector<std::string> PeerLines(const Outcome& run)
{
    std::vector<std::string> lines;
    for (const std::string& line : SplitLines(run.out)) lines.push_back(Canonical(line));
    return lines;
}

TEST_F(PeerTest, TheRuntimeReadsEveryValueTypeWeWrite)
{
    struct Case {
        const char* name;
        DataTable table;
    };
    std::vector<Case> cases = {{"every type", EveryType()}, {"empty", {}}};
    for (const Case& c : cases) {
        std::string path = (dir / "ours.dat").string();
        std::string error;
        ASSERT_TRUE(WriteDataFile(path, c.table, error)) << error;
        Outcome shown = Peer::Get()({"read", path});
        ASSERT_EQ(shown.exitCode, 0) << c.name << "\n" << shown.err;
        // Vectors compare in order, so the peer must list entries in the order our table iterates.
        EXPECT_EQ(PeerLines(shown), Lines(c.table)) << c.name;
    }
}

TEST_F(PeerTest, WeReadWhatTheRuntimeWrites)
{
    std::string all = (dir / "all.dat").string();
    std::string empty = (dir / "empty.dat").string();
    ASSERT_EQ(Peer::Get()({"write", "all", all}).exitCode, 0);
    ASSERT_EQ(Peer::Get()({"write", "empty", empty}).exitCode, 0);

    DataFileRead<DataTable> read = ReadDataFile<DataTable>(all);
    ASSERT_TRUE(read.value) << read.error << " " << read.where;
    EXPECT_EQ(Lines(*read.value), Lines(EveryType()));
    read = ReadDataFile<DataTable>(empty);
    ASSERT_TRUE(read.value) << read.error;
    EXPECT_TRUE(read.value->empty());

    // And back: what we read from the runtime, written again, reads the same in the runtime.
    std::string again = (dir / "again.dat").string();
    std::string error;
    // The same file was read successfully above, so its value can be dereferenced here.
    ASSERT_TRUE(WriteDataFile(again, *ReadDataFile<DataTable>(all).value, error)) << error;
    Outcome reread = Peer::Get()({"read", again});
    ASSERT_EQ(reread.exitCode, 0) << reread.err;
    EXPECT_EQ(PeerLines(reread), Lines(EveryType()));
}

TEST_F(PeerTest, ATableOfAnotherTypeIsNotTakenForOurs)
{
    std::string path = (dir / "ints.dat").string();
    ASSERT_EQ(Peer::Get()({"write", "wrong-type", path}).exitCode, 0);
    DataFileRead<DataTable> read = ReadDataFile<DataTable>(path);
    EXPECT_FALSE(read.value);
    // The `2 is the runtime's notation for a generic type with two parameters.
    EXPECT_NE(read.error.find("System.Collections.Generic.Dictionary`2[System.String,System.Int32]"), std::string::npos)
        << read.error;
    // The same table written by us reads as the same type in the runtime.
    std::string ours = (dir / "our-ints.dat").string();
    std::string error;
    ASSERT_TRUE(WriteDataFile(ours, std::map<std::string, std::int32_t>{{"level", 3}}, error));
    Outcome peer = Peer::Get()({"read", ours});
    EXPECT_EQ(peer.exitCode, 3);
    EXPECT_EQ(peer.out, "not a table: System.Collections.Generic.Dictionary`2[System.String,System.Int32]\n");
}

} // namespace
