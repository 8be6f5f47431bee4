#pragma once
#include <atomic>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Component.h"
#include "engine/render/RenderTexture.h"

/// Records what the camera on its object renders as numbered BMP files (frame0.bmp, frame1.bmp, …)
/// at `frameRate` frames per second of game time: a slow frame is written several times, so the
/// recording keeps real-time pacing. Frames are read back on the main thread and written by a
/// writer thread of its own, through a queue; the writer drains the queue once recording stops.
class ScreenRecorder : public engine::Component {
public:
    const char* TypeName() const override { return "ScreenRecorder"; }

    /// Reads the rendered frame into `rgb` (3 bytes a pixel, rows bottom first); false when it
    /// cannot.
    using FrameReader = std::function<bool(std::vector<std::uint8_t>& rgb)>;

    /// The last frame number to record: frames 0 … maxFrames are captured (0 records one frame).
    int maxFrames = 0;
    /// Frames per second of the recording, and the app's target frame rate while recording.
    int frameRate = 30;
    /// Where the frames go; empty: the temporary directory's "ScreenRecorder".
    std::string outputDirectory;

    ~ScreenRecorder() override;

    int FrameNumber() const { return frameNumber; }
    int RecordingWidth() const { return screenWidth; }
    int RecordingHeight() const { return screenHeight; }
    int SavingFrameNumber() const { return savingFrameNumber; }
    /// Frames the writer could not write (a full disk, a file it may not replace).
    int UnwrittenFrames() const { return unwrittenFrames; }
    const std::string& PersistentDataPath() const { return persistentDataPath; }
    std::size_t QueuedFrames() const;
    /// Recording started and its writer has ended: every captured frame is written (or the writer
    /// was stopped by a change of size).
    bool Finished() const;
    /// Waits for the writer thread to end (it ends once recording is over and the queue is empty).
    void WaitForWriter();

    /// One rendered frame of `width` × `height` at the current game time: captures as many
    /// recorded frames as the time since the last one spans. The first frame sets the recording's
    /// size; `read` delivers every frame at that size (a camera at another render scale is
    /// stretched to it). Throws when what it delivers has another size: the writer stops at once
    /// and the recorder disables itself.
    void RecordFrame(int width, int height, const FrameReader& read);

    void Start() override;
    void OnDisable() override;
    void OnDestroy() override;
    void OnRenderImage(engine::RenderTexture* source, engine::RenderTexture* destination) override;

private:
    void WriterLoop();
    /// Where the platform has no threads: writes the queued frames now (the writer thread's work).
    void WriteWithoutThread();
    void WriteFrame(const std::vector<std::uint8_t>& frame);
    void FinishWriter();
    bool PopFrame(std::vector<std::uint8_t>& frame);

    std::thread encoderThread;
    engine::RenderTexturePtr tempRenderTexture; // a later frame stretched to the recording's size
    std::vector<std::uint8_t> tempTexture2D;
    double captureFrameTime = 0.0;
    double lastFrameTime = 0.0;
    int frameNumber = 0;
    std::atomic<int> savingFrameNumber{0};
    std::atomic<int> unwrittenFrames{0};
    mutable std::mutex queueMutex;
    std::deque<std::vector<std::uint8_t>> frameQueue;
    std::string persistentDataPath;
    int screenWidth = 0;
    int screenHeight = 0;
    bool started = false;
    std::atomic<bool> threadIsProcessing{false};
    std::atomic<bool> terminateThreadWhenDone{false};
};
