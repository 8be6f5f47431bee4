// Linked programs kept between launches: they need a display (DISPLAY set, e.g. under xvfb-run)
// and skip without one, or where the driver hands out no program binaries.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>

#include "engine/render/GlApi.h"
#include "engine/render/GlBackend.h"
#include "engine/render/ProgramCache.h"
#include "tests/support/TestSupport.h"

using namespace engine;
using engine::gl::ProgramCache;

namespace {

// The smallest pair of shaders that links. Their text also feeds the cache key, so editing either
// one changes the key as well.
const char* const Vertex = "#version 330 core\nvoid main() { gl_Position = vec4(0.0, 0.0, 0.0, 1.0); }\n";
const char* const Fragment = "#version 330 core\nout vec4 color;\nvoid main() { color = vec4(1.0); }\n";

// A file that can't be opened gives an empty vector, not an error: the stream iterators are at the
// end from the start.
std::vector<std::uint8_t> ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The stream is a temporary, closed at the end of the statement, so the bytes are on file before a
// cache opened on the next line reads them. Truncating matters when the new content is shorter
// than the old.
void WriteFile(const std::string& path, const std::vector<std::uint8_t>& bytes)
{
    std::ofstream(path, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

class RenderedProgramCache : public testsupport::DrawingTest<> {
protected:
    void SetUp() override
    {
        testsupport::DrawingTest<>::SetUp();
        // A skip in the base class returns only from the base's SetUp, so it has to be checked
        // here before going on without a display.
        if (IsSkipped()) return;
        if (!glapi::HasProgramBinaries()) GTEST_SKIP() << "the driver hands out no program binaries";
        path = testsupport::MakeTempDir("program-cache") + "/programs.cache";
    }

    /// Links the test's program from source and keeps it in a cache at `path`.
    static GLuint LinkAndStore(ProgramCache& cache)
    {
        auto compile = [](GLenum kind, const char* source) {
            const GLuint shader = glCreateShader(kind);
            glShaderSource(shader, 1, &source, nullptr);
            glCompileShader(shader);
            return shader;
        };
        const GLuint program = glCreateProgram();
        // The hint comes before glLinkProgram because GL applies it at the next link; set
        // afterwards, it would not affect this binary.
        cache.RetrievableHint(program);
        const GLuint vs = compile(GL_VERTEX_SHADER, Vertex), fs = compile(GL_FRAGMENT_SHADER, Fragment);
        glAttachShader(program, vs);
        glAttachShader(program, fs);
        glLinkProgram(program);
        // Deleting an attached shader only marks it: GL frees it once the program itself is
        // deleted.
        glDeleteShader(vs);
        glDeleteShader(fs);
        // Store needs the linked program, as there is no binary before the link. The program stays
        // the caller's to delete.
        cache.Store(Key(), program);
        return program;
    }
    static std::uint64_t Key() { return ProgramCache::KeyOf({Vertex, Fragment}); }

    /// A cache file holding the test's program, as a first launch leaves it.
    void WriteGoodFile() const
    {
        // The program is deleted before Save runs, so Save has to write from what Store took, not
        // from the GL object. A failed ASSERT leaves only this helper, not the test that called
        // it.
        ProgramCache cache(path);
        glDeleteProgram(LinkAndStore(cache));
        ASSERT_TRUE(cache.Save());
    }

    std::string path;
};

TEST_F(RenderedProgramCache, AProgramLinkedOnceIsLoadedFromItsBinaryAtTheNextLaunch)
{
    WriteGoodFile();
    EXPECT_FALSE(std::filesystem::exists(path + ".tmp"));
    // A second cache on the same path plays the next launch: it shares nothing with the first but
    // the file.
    ProgramCache next(path);
    const GLuint program = next.Load(Key());
    ASSERT_NE(program, 0u);
    GLint linked = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &linked);
    EXPECT_EQ(linked, GL_TRUE);
    glDeleteProgram(program);
    EXPECT_EQ(next.Loaded(), 1);
    EXPECT_EQ(next.Load(ProgramCache::KeyOf({Vertex, "another fragment"})), 0u) << "a changed shader misses";
    // Nothing new: the file is left as it is.
    const auto before = std::filesystem::last_write_time(path);
    EXPECT_TRUE(next.Save());
    EXPECT_EQ(std::filesystem::last_write_time(path), before);
    // Sources split differently are other sources.
    EXPECT_NE(ProgramCache::KeyOf({"ab", "c"}), ProgramCache::KeyOf({"a", "bc"}));
}

TEST_F(RenderedProgramCache, TheBackEndLinksEveryProgramOnceAndThenLoadsThemAll)
{
    std::string error;
    LogSink().Clear();
    ASSERT_NE(MakeGlBackend(error, path), nullptr) << error;
    EXPECT_TRUE(LogSink().Contains("0 programs from the program cache"));
    LogSink().Clear();
    ASSERT_NE(MakeGlBackend(error, path), nullptr) << error;
    // The leading space keeps a count such as "10 linked from source" from matching.
    EXPECT_TRUE(LogSink().Contains(" 0 linked from source")) << "all from the cache";
    EXPECT_FALSE(LogSink().Contains("0 programs from the program cache"));
}

TEST_F(RenderedProgramCache, AFileThatWillNotDoIsIgnoredWithALineAndWrittenAgain)
{
    WriteGoodFile();
    const std::vector<std::uint8_t> good = ReadFile(path);
    // Offset in the good file of the driver text, found by searching for the vendor string it
    // contains.
    const auto driverAt = [&] {
        const std::string vendor = reinterpret_cast<const char*>(glGetString(GL_VENDOR));
        return static_cast<std::size_t>(std::search(good.begin(), good.end(), vendor.begin(), vendor.end()) -
                                        good.begin());
    };
    struct Case {
        const char* what;
        // Takes the bytes by value, so each case spoils its own copy and `good` stays whole for
        // the next.
        std::function<std::vector<std::uint8_t>(std::vector<std::uint8_t>)> spoil;
        const char* says;
    };
    const Case cases[] = {
        {"not a cache",
         [](auto) {
             return std::vector<std::uint8_t>{'h', 'e', 'l', 'l', 'o'};
         },
         "is not a program cache"},
        {"empty", [](auto) { return std::vector<std::uint8_t>{}; }, "is not a program cache"},
        {"cut short",
         [](auto bytes) {
             bytes.resize(bytes.size() - 7);
             return bytes;
         },
         "is damaged"},
        {"a flipped byte",
         [](auto bytes) {
             bytes[bytes.size() - 3] ^= 0x5a;
             return bytes;
         },
         "is damaged"},
        {"another driver",
         [&](auto bytes) {
             // The checksum covers only the bytes after itself and the driver text lies before it,
             // so this change is reported as another driver and not as damage.
             bytes[driverAt()] ^= 0x20; // "Mesa" -> "mesa": the same length, another maker
             return bytes;
         },
         "was made by another driver"},
        {"a newer format",
         [](auto bytes) {
             bytes[4] = 9;
             return bytes;
         },
         "has another format"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WriteFile(path, c.spoil(good));
        // Cleared before the cache is constructed, since the constructor is what reads the file
        // and logs the complaint.
        LogSink().Clear();
        ProgramCache cache(path);
        EXPECT_TRUE(LogSink().Contains(c.says));
        EXPECT_TRUE(LogSink().Contains("linking from source and writing it again"));
        EXPECT_EQ(cache.Load(Key()), 0u);
        glDeleteProgram(LinkAndStore(cache));
        EXPECT_TRUE(cache.Save());
        ProgramCache again(path);
        const GLuint program = again.Load(Key());
        EXPECT_NE(program, 0u) << "written again, whole";
        glDeleteProgram(program);
    }
}

TEST_F(RenderedProgramCache, ABinaryTheDriverRefusesIsLinkedFromSourceAndReplaced)
{
    WriteGoodFile();
    std::vector<std::uint8_t> bytes = ReadFile(path);
    // The last byte of the last binary, with the file's checksum made to match again: a well-formed
    // file whose binary the driver no longer takes.
    bytes.back() ^= 0xff;
    const std::string vendor = reinterpret_cast<const char*>(glGetString(GL_VENDOR));
    // Starts as the offset of the driver text; the text's length is added below to reach the
    // checksum that follows it.
    std::size_t checksumAt =
        static_cast<std::size_t>(std::search(bytes.begin(), bytes.end(), vendor.begin(), vendor.end()) - bytes.begin());
    std::uint32_t driverLength = 0;
    // The length is four bytes at offset 8, lowest first: 2c 01 00 00 reads as 0x2c + (0x01 << 8)
    // = 300.
    for (int i = 0; i < 4; ++i) driverLength |= static_cast<std::uint32_t>(bytes[8 + i]) << (8 * i);
    checksumAt += driverLength;
    std::uint64_t hash = 14695981039346656037ull;
    // Hashes everything after the eight checksum bytes, each byte xored in before the
    // multiplication. It has to run after the last byte was flipped, or the file would count as
    // damaged and the driver would never see the binary.
    for (std::size_t i = checksumAt + 8; i < bytes.size(); ++i) hash = (hash ^ bytes[i]) * 1099511628211ull;
    // Stored lowest byte first, like the length.
    for (int i = 0; i < 8; ++i) bytes[checksumAt + i] = static_cast<std::uint8_t>(hash >> (8 * i));
    WriteFile(path, bytes);

    LogSink().Clear();
    ProgramCache cache(path);
    EXPECT_FALSE(LogSink().Contains("writing it again")) << "the file itself reads";
    const GLuint refused = cache.Load(Key());
    // A driver may accept the altered binary, and then there is no refusal to test, so the test
    // skips instead of failing.
    if (refused) {
        glDeleteProgram(refused);
        GTEST_SKIP() << "the driver took the spoilt binary";
    }
    EXPECT_TRUE(LogSink().Contains("refused a program"));
    // Stored under the same key as the refused binary, so the reopened cache below must find the
    // new one in its place.
    glDeleteProgram(LinkAndStore(cache));
    EXPECT_TRUE(cache.Save());
    ProgramCache again(path);
    const GLuint program = again.Load(Key());
    EXPECT_NE(program, 0u);
    glDeleteProgram(program);
}

} // namespace
