/*
 * Runs a table of paths through the directory check and the file check and looks for a fragment of
 * the expected message in each answer. An answer without a value means the path can take the
 * output. Afterwards the disk is inspected to see what the checks themselves left behind.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "tests/support/TestSupport.h"
#include "tools/capture/OutputPaths.h"

namespace {

namespace fs = std::filesystem;

class OutputPathsTest : public testsupport::EngineTest {
protected:
    std::string In(const std::string& name) const { return DataDir() + "/" + name; }
};

TEST_F(OutputPathsTest, APlaceThatWillNotTakeTheOutputIsNamedWithWhy)
{
    std::ofstream(In("taken.txt")) << "kept";
    struct Case {
        bool directory;
        std::string path;
        const char* problem; // empty: fine
    };
    // Nothing can be created under /proc or /sys even by root, so those rows do not depend on who
    // runs the tests.
    const Case cases[] = {
        {true, In("frames"), ""},
        {true, In("deeper/still"), ""},
        {true, In("taken.txt"), "taken.txt is not a directory"},
        {true, "/proc/version", "/proc/version is not a directory"},
        {true, "/proc/self", "cannot write in /proc/self"},
        {true, "/sys/x", "cannot make /sys/x"},
        {false, In("runs.csv"), ""},
        {false, In("new/runs.csv"), ""},
        {false, In("taken.txt"), ""},
        {false, DataDir(), " is a directory"},
        {false, "/dev/full", "/dev/full is not a regular file"},
        {false, "/proc/version", "cannot write /proc/version"},
        {false, "/sys/x/runs.csv", "cannot write /sys/x/runs.csv: cannot make /sys/x"},
    };
    for (const Case& c : cases) {
        const auto problem = c.directory ? OutputPaths::DirectoryProblem(c.path) : OutputPaths::FileProblem(c.path);
        if (*c.problem == '\0') {
            EXPECT_FALSE(problem) << c.path << ": " << problem.value_or("");
        } else {
            // An assertion, since the next line dereferences the optional; a failure here also
            // ends the rows after it.
            ASSERT_TRUE(problem) << c.path;
            EXPECT_NE(problem->find(c.problem), std::string::npos) << *problem;
        }
    }
    // Checking writes nothing the run has not written yet, and leaves what is there as it was.
    EXPECT_TRUE(fs::is_directory(In("deeper/still")));
    EXPECT_TRUE(fs::is_empty(In("deeper/still")));
    EXPECT_FALSE(fs::exists(In("runs.csv")));
    EXPECT_FALSE(fs::exists(In("new/runs.csv")));
    // This path passed as an output file above, so the check must not have opened it in a way that
    // truncates it.
    std::ifstream taken(In("taken.txt"));
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(taken), {}), "kept");
}

} // namespace
