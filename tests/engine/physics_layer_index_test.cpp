/*
 * Checks that layer indexes read from a JSON asset are tested against their range at full width,
 * before any narrowing to int. The fixture points the resources directory at a temporary folder,
 * and the test then writes a layer file there and looks the names up.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/app/Application.h"
#include "engine/physics/Physics.h"
#include "tests/support/TestSupport.h"

using namespace engine;

namespace {

class PhysicsLayerIndex : public testsupport::EngineTest {
protected:
    PhysicsLayerIndex() : saved(Application::ResourcesDirectory()), dir(testsupport::MakeTempDir("lanedash-layers"))
    {
        std::filesystem::create_directories(dir + "/Physics");
        Application::SetResourcesDirectory(dir);
    }
    ~PhysicsLayerIndex() override
    {
        // Switched back first, so the setting no longer names the folder when it is deleted; the
        // error_code overload keeps a failed removal from throwing out of the destructor.
        Application::SetResourcesDirectory(saved);
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
    std::string saved;
    std::string dir;
};

TEST_F(PhysicsLayerIndex, IndexesBeyondTheIntRangeAreRefusedNotWrapped)
{
    // 2^32 + 1 and 2^63 + 1 would narrow to layer 1; -1 and 32 are plainly outside.
    std::ofstream(dir + "/Physics/Layers.json") << R"({"layers": [
        {"index": 4294967297, "name": "Wrapped"}, {"index": 9223372036854775809, "name": "Huge"},
        {"index": -1, "name": "Below"}, {"index": 32, "name": "Above"}, {"index": 2, "name": "Kept"}]})";
    // The directory was switched before the file existed, so this holds only if the layers are
    // read later than the switch.
    EXPECT_EQ(Physics::NameToLayer("Kept"), 2);
    for (const char* name : {"Wrapped", "Huge", "Below", "Above"}) EXPECT_EQ(Physics::NameToLayer(name), -1) << name;
    EXPECT_TRUE(LogSink().Contains(LogLevel::Error, "layers[0]: index 4294967297 is outside 0-31"));
    // This index does not fit a signed 64-bit integer, so the text also shows that it was not
    // turned negative on its way to the log.
    EXPECT_TRUE(LogSink().Contains(LogLevel::Error, "layers[1]: index 9223372036854775809 is outside 0-31"));
    EXPECT_TRUE(LogSink().Contains(LogLevel::Error, "layers[2]: index -1 is outside 0-31"));
    EXPECT_TRUE(LogSink().Contains(LogLevel::Error, "layers[3]: index 32 is outside 0-31"));
}

} // namespace
