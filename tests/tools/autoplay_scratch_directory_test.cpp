/*
 * Checks which scratch directories a sweep deletes, and that a directory made by this process can
 * be removed again. The fixture plants directories under a private parent and the sweep is judged
 * by what is left on disk. A name may carry a process id, so the tests need one id that has ended
 * and one that is still running, their own.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>

#include "tests/support/TestSupport.h"
#include "tools/autoplay/ScratchDirectory.h"

namespace {

namespace fs = std::filesystem;

/// The id of a process that has ended.
pid_t EndedProcess()
{
    const pid_t child = fork();
    if (child == 0) _exit(0);
    // Until it is waited for, an ended child stays a zombie that still holds its id, and a probe
    // of that id would find it.
    waitpid(child, nullptr, 0);
    return child;
}

class ScratchDirectories : public testsupport::EngineTest {
protected:
    fs::path Parent() const { return fs::path(DataDir()) / "shm"; }
    fs::path Make(const std::string& name) const
    {
        fs::create_directories(Parent() / name);
        std::ofstream(Parent() / name / "prefs.sqlite") << "x";
        return Parent() / name;
    }
};

TEST_F(ScratchDirectories, OnlyThoseWhoseRunEndedAreSwept)
{
    const std::string ended = std::to_string(EndedProcess());
    const fs::path dead = Make("lanedash-autoplay-" + ended + "-aaaaaa");
    const fs::path live = Make("lanedash-autoplay-" + std::to_string(getpid()) + "-bbbbbb");
    const fs::path oldUnnumbered = Make("lanedash-autoplay-cccccc");
    // Set after Make, because writing the file inside renews the directory's time. Age is all that
    // sets this one apart from the fresh one below.
    fs::last_write_time(oldUnnumbered, fs::file_time_type::clock::now() - std::chrono::hours(48));
    const fs::path freshUnnumbered = Make("lanedash-autoplay-dddddd");
    // The id has ended, so only the suffix of seven characters instead of six keeps this one.
    const fs::path other = Make("lanedash-autoplay-" + ended + "-toolong");
    // A link by a scratch directory's name is not followed: what it points at stays.
    const fs::path target = Make("elsewhere");
    fs::create_directory_symlink(target, Parent() / ("lanedash-autoplay-" + ended + "-eeeeee"));

    EXPECT_EQ(ScratchDirectory::SweepStale(Parent().string()), 2);
    EXPECT_FALSE(fs::exists(dead));
    EXPECT_FALSE(fs::exists(oldUnnumbered));
    for (const fs::path& kept : {live, freshUnnumbered, other, target}) EXPECT_TRUE(fs::exists(kept)) << kept;
    EXPECT_TRUE(fs::exists(target / "prefs.sqlite"));
}

TEST_F(ScratchDirectories, TheOneMadeIsRemovedAgain)
{
    fs::create_directories(Parent());
    const std::string made = ScratchDirectory::Make(Parent().string());
    ASSERT_FALSE(made.empty());
    EXPECT_TRUE(fs::is_directory(made));
    EXPECT_NE(made.find("lanedash-autoplay-" + std::to_string(getpid()) + "-"), std::string::npos) << made;
    // A directory with something in it cannot go by a plain rmdir; the removal has to be
    // recursive.
    std::ofstream(fs::path(made) / "data.dat") << "x";
    ScratchDirectory::RemoveMade();
    EXPECT_FALSE(fs::exists(made));
}

} // namespace
