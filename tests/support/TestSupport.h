#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "engine/core/Engine.h"
#include "engine/log/Log.h"

namespace testsupport {

/// A fresh engine per test, a private data directory, and the log captured in memory.
class EngineTest : public ::testing::Test {
protected:
    EngineTest();
    ~EngineTest() override;

    /// Runs frames of 1/60 s (the headless clock).
    void Frames(int count) { engine->RunFrames(count); }
    /// Runs frames of 1/60 s until `seconds` of clock time have passed.
    void Seconds(double seconds);
    const std::string& DataDir() const { return dataDir; }
    engine::MemoryLogSink& LogSink() { return capture->Sink(); }

    std::unique_ptr<engine::ScopedLogCapture> capture;
    std::unique_ptr<engine::Engine> engine;
    std::string dataDir;
};

/// For a suite that draws for real: opens a small hidden window when there is a display (answers
/// whether one opened; without, the suite's tests skip), and goes back to headless rendering.
bool OpenHiddenWindow();
void CloseHiddenWindow();

/// A new empty directory under the system's temporary directory.
std::string MakeTempDir(const std::string& prefix);

} // namespace testsupport
