/*
 * Checks which addresses UrlOpener accepts and how it starts the opening program. Refusal is run
 * over tables of addresses without starting anything, while Open launches a small script from a
 * temporary directory. The script writes its arguments to a file, and the tests read that file to
 * learn what the child process received. Refusals and failed starts are checked through Open's
 * result and the captured log.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "bridge/host/UrlOpener.h"
#include "engine/log/Log.h"
#include "tests/support/TestSupport.h"

namespace {

TEST(UrlOpenerTest, OnlyWellFormedHttpAndHttpsAddressesMayBeOpened)
{
    const std::vector<std::string> accepted = {
        "https://play.google.com/store/apps/details?id=com.quillfern.lanedash",
        "http://example.com",
        "HTTPS://Example.com/Path",
        "https://example.com:8443/a%20b?q=1&r=2#top",
        "https://[::1]/x",
        "https://user@example.com/",
        "https://example.com/;touch$IFS'pwned'", // harmless: nothing here reaches a shell
    };
    for (const std::string& url : accepted) EXPECT_EQ(UrlOpener::Refusal(url), std::nullopt) << url;

    struct Refused {
        std::string url;
        std::string reason;
    };
    const std::vector<Refused> refused = {
        {"", "only http and https"},
        {"file:///etc/passwd", "only http and https"},
        {"javascript:alert(1)", "only http and https"},
        {"ftp://example.com/", "only http and https"},
        {"mailto:someone@example.com", "only http and https"},
        {" https://example.com", "only http and https"},
        {"-https://example.com", "only http and https"},
        {"httpx://example.com", "only http and https"},
        {"https://", "no host"},
        {"http:///path", "no host"},
        {"https://user@/path", "no host"},
        {"https://:80/", "no host"},
        {"https://exa mple.com", "not written with"},
        {"https://example.com/\"quoted\"", "not written with"},
        {"https://example.com/`id`", "not written with"},
        {"https://example.com/a\\b", "not written with"},
        {"https://example.com/\n", "not written with"},
        {"https://example.com/<script>", "not written with"},
        {std::string("https://example.com/\0x", 22), "not written with"},
        {"https://example.com/caf\xc3\xa9", "not written with"},
        {"https://example.com/%zz", "broken %-escape"},
        {"https://example.com/%4", "broken %-escape"},
        {"https://example.com/" + std::string(3000, 'a'), "longer than 2048"},
    };
    for (const Refused& r : refused) {
        auto refusal = UrlOpener::Refusal(r.url);
        // An ASSERT, because the next line dereferences refusal.
        ASSERT_TRUE(refusal.has_value()) << r.url;
        EXPECT_NE(refusal->find(r.reason), std::string::npos) << r.url << ": " << *refusal;
    }
}

class UrlOpenerSpawnTest : public ::testing::Test {
protected:
    UrlOpenerSpawnTest() : dir(testsupport::MakeTempDir("lanedash-opener"))
    {
        // Stands in for xdg-open: writes how many arguments it got and each one on its own line.
        program = dir + "/fake-open";
        // The script fills args.tmp and then renames it, so args appears only once it is complete
        // and a waiting test cannot read half of it. The stream is a temporary, closed at the end
        // of this statement, before the script is run.
        std::ofstream(program) << "#!/bin/sh\n{ echo \"$#\"; for a in \"$@\"; do printf '%s\\n' \"$a\"; done; } > \""
                               << dir << "/args.tmp\"\nmv \"" << dir << "/args.tmp\" \"" << dir << "/args\"\n";
        std::filesystem::permissions(program, std::filesystem::perms::owner_all);
    }
    ~UrlOpenerSpawnTest() override { std::filesystem::remove_all(dir); }

    // The fake program runs on its own; wait until it has written its arguments.
    std::string ArgumentsSeen()
    {
        // Waits at most about 10 seconds (1000 times 10 ms). If the file never appears, the
        // returned text is empty and the caller's comparison fails.
        for (int i = 0; i < 1000 && !std::filesystem::exists(dir + "/args"); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        std::stringstream text;
        text << std::ifstream(dir + "/args").rdbuf();
        return text.str();
    }

    engine::ScopedLogCapture log;
    std::string dir;
    std::string program;
};

TEST_F(UrlOpenerSpawnTest, TheAddressIsPassedAsOneArgumentWithoutAShell)
{
    const std::string url = "https://example.com/a?b=1&c=$(id);touch$IFS'pwned'#x";
    UrlOpener opener(program);
    ASSERT_TRUE(opener.Open(url));
    // The leading 1 is the argument count. A shell would have split the address at '&' and ';' and
    // expanded $(id); here it arrives unchanged.
    EXPECT_EQ(ArgumentsSeen(), "1\n" + url + "\n");
    EXPECT_EQ(log->Count(engine::LogLevel::Error), 0u);
}

TEST_F(UrlOpenerSpawnTest, ARefusedAddressStartsNothing)
{
    UrlOpener opener(program);
    EXPECT_FALSE(opener.Open("file:///etc/passwd"));
    EXPECT_TRUE(
        log->Contains(engine::LogLevel::Error,
                      "UrlOpener: refusing to open 'file:///etc/passwd': only http and https addresses are opened"));
    // There is no event to wait for when nothing should happen, so this gives a wrongly started
    // script time to write its file.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_FALSE(std::filesystem::exists(dir + "/args"));
}

TEST_F(UrlOpenerSpawnTest, AMissingProgramIsAnErrorInTheLog)
{
    UrlOpener opener(dir + "/no-such-program");
    EXPECT_FALSE(opener.Open("https://example.com/"));
    EXPECT_TRUE(log->Contains(engine::LogLevel::Error, "could not start"));
}

} // namespace
