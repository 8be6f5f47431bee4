#pragma once
// Points the resources folder at tests/engine/fixtures for one test (the assets tests read
// fixtures/Assets/...).
#include <filesystem>
#include <string>

#include "engine/app/Application.h"
#include "tests/support/TestSupport.h"

namespace assetstest {

class ScopedFixtureResources {
public:
    ScopedFixtureResources() : previous(engine::Application::ResourcesDirectory())
    {
        engine::Application::SetResourcesDirectory((testsupport::TestsDirectory() / "engine" / "fixtures").string());
    }
    ~ScopedFixtureResources() { engine::Application::SetResourcesDirectory(previous); }
    ScopedFixtureResources(const ScopedFixtureResources&) = delete;
    ScopedFixtureResources& operator=(const ScopedFixtureResources&) = delete;

private:
    std::string previous;
};

} // namespace assetstest
