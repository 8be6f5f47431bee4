#pragma once
#include <string>

#include "engine/core/Object.h"

class Screenshoter;
class ScreenRecorder;

/// What the capture options ask of a run.
struct CaptureOptions {
    /// --shoot DIR: one store screenshot per entry of the resolution table.
    std::string shootDirectory;
    /// --record-frames DIR: numbered BMP frames of the main camera.
    std::string recordDirectory;
    /// --max-frames N: frames to record.
    int maxFrames = 300;
    /// --record-fps N: frames per second of the recording.
    int frameRate = 30;

    bool Active() const { return !shootDirectory.empty() || !recordDirectory.empty(); }
};

/// The capture tools around the app's frame loop: once the game shows its level (and has had a
/// second to settle), a shooting run or a recording starts; the app stops once Finished.
class CaptureSession {
public:
    /// Frames the game runs after its controller appears before capturing starts.
    static constexpr int SettleFrames = 60;

    explicit CaptureSession(CaptureOptions options);
    /// Starts the tools when the game is ready; call after every tick.
    void AfterFrame();
    bool Finished() const;
    /// Prints what was written; the exit code (1 when nothing could be captured).
    int Finish();

private:
    void StartShooting();
    void StartRecording();

    CaptureOptions options;
    int settled = 0;
    bool started = false;
    bool failed = false;
    engine::Ref<Screenshoter> screenshoter;
    engine::Ref<ScreenRecorder> recorder;
};
