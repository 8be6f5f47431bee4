/*
 * Checks that the fill rate and latency in a settings asset must lie within their ranges, and that
 * a number outside them makes the load return null and log an error naming the field. Each case
 * writes a small JSON asset into a temporary folder, loads it by name through the engine and
 * searches the log. The resources directory is engine-wide state, so the fixture swaps it in its
 * constructor and puts the old one back before deleting the folder.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/app/Application.h"
#include "engine/resources/Resources.h"
#include "services/ads/AdsSettings.h"
#include "tests/support/TestSupport.h"

namespace {

/// Settings assets written by the test into a resources folder of its own.
class AdsSettingsRange : public testsupport::EngineTest {
protected:
    AdsSettingsRange()
        : previous(engine::Application::ResourcesDirectory()), folder(testsupport::MakeTempDir("lanedash-ads"))
    {
        engine::Application::SetResourcesDirectory(folder);
    }
    ~AdsSettingsRange() override
    {
        engine::Application::SetResourcesDirectory(previous);
        // The overload taking an error code reports a failed delete there instead of throwing,
        // which matters inside a destructor.
        std::error_code ec;
        std::filesystem::remove_all(folder, ec);
    }
    std::shared_ptr<AdsSettings> Load(const std::string& name, const std::string& network)
    {
        // The stream is a temporary, so it is flushed and closed at the end of this statement,
        // before Load reads the file.
        std::ofstream(folder + "/" + name + ".json")
            << R"({"type": "AdsSettings", "fields": {"network": )" << network << "}}";
        return engine::Resources::Load<AdsSettings>(name);
    }
    std::string previous;
    std::string folder;
};

TEST_F(AdsSettingsRange, FillRateAndLatencyKeepTheBoundsOfTheCommandLine)
{
    struct Case {
        std::string network;
        std::string error; // empty: loads
    };
    const std::vector<Case> cases = {
        {R"({"fillRate": 0, "latency": 60})", ""},
        {R"({"fillRate": 1, "latency": 0})", ""},
        {R"({"fillRate": 1.5})", "AdsSettings.network.fillRate: number 1.5 is out of range (0 to 1)"},
        {R"({"fillRate": -0.1})", "AdsSettings.network.fillRate: number -0.1 is out of range (0 to 1)"},
        {R"({"latency": -1})", "AdsSettings.network.latency: number -1 is out of range (0 to 60)"},
        {R"({"latency": 3600})", "AdsSettings.network.latency: number 3600 is out of range (0 to 60)"},
    };
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.network);
        // Without this, an error logged by an earlier case could satisfy the search below.
        LogSink().Clear();
        // Each case gets a file of its own, and the name is part of the message: the 1.5 case has
        // index 2 and must be reported as "Ads2.json: ...".
        const std::string name = "Ads" + std::to_string(i);
        auto settings = Load(name, c.network);
        EXPECT_EQ(settings != nullptr, c.error.empty());
        if (c.error.empty()) continue;
        EXPECT_TRUE(LogSink().Contains(engine::LogLevel::Error, name + ".json: " + c.error))
            << (LogSink().Entries().empty() ? "" : LogSink().Entries().back().message);
    }
}

} // namespace
