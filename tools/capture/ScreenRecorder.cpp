/*
 * Samples the camera's output on the main thread and hands the pixels through a locked queue to a
 * writer that turns them into numbered files. OnRenderImage feeds RecordFrame, which queues
 * copies; WriterLoop, or WriteWithoutThread where there are no threads, pops and writes them. Two
 * atomic flags steer the writer: terminateThreadWhenDone asks it to end once the queue is empty,
 * while clearing threadIsProcessing ends it after the frame in hand. Start resets all of this
 * state, so it must run before frames are accepted.
 */
#include "tools/capture/ScreenRecorder.h"

#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <stdexcept>

#include "bridge/native/FileUtils.h"
#include "engine/app/Application.h"
#include "engine/app/Platform.h"
#include "engine/log/Log.h"
#include "engine/reflect/Reflect.h"
#include "engine/render/ScreenCapture.h"
#include "engine/time/Time.h"
#include "tools/capture/BitmapEncoder.h"

ScreenRecorder::~ScreenRecorder()
{
    // A writer still running would outlive the fields it reads.
    threadIsProcessing = false;
    // Destroying a std::thread that is still joinable ends the program, so the join is needed even
    // when the queue no longer matters.
    if (encoderThread.joinable()) encoderThread.join();
}

std::size_t ScreenRecorder::QueuedFrames() const
{
    std::lock_guard lock(queueMutex);
    return frameQueue.size();
}

bool ScreenRecorder::Finished() const { return started && !threadIsProcessing; }

void ScreenRecorder::WaitForWriter()
{
    if (encoderThread.joinable()) encoderThread.join();
    // No thread exists to join here, so the waiting is replaced by doing the remaining writes now.
    if (!engine::Platform::HasThreads) WriteWithoutThread();
}

void ScreenRecorder::WriteWithoutThread()
{
    // Without threads the writer's work is done in the main loop, after each recorded frame.
    if (engine::Platform::HasThreads || !threadIsProcessing) return;
    std::vector<std::uint8_t> frame;
    while (PopFrame(frame)) WriteFrame(frame);
    // Without a request to end, an empty queue only means that the next frame has not come yet.
    if (terminateThreadWhenDone) FinishWriter();
}

void ScreenRecorder::Start()
{
    engine::Application::SetTargetFrameRate(frameRate);
    persistentDataPath =
        outputDirectory.empty() ? FileUtils::GetTemporaryDirectory() + "/ScreenRecorder" : outputDirectory;
    engine::Log::Info("Capturing to: " + persistentDataPath + "/");
    std::error_code error;
    std::filesystem::create_directories(persistentDataPath, error);
    if (!std::filesystem::is_directory(persistentDataPath)) {
        engine::Log::Error("ScreenRecorder: cannot make " + persistentDataPath);
        SetEnabled(false);
        return;
    }

    // A previous recording's writer finishes its queue first: those frames were captured.
    terminateThreadWhenDone = true;
    // The flag has to be set before this wait or the old writer would keep polling. The join is
    // also what permits the assignment to encoderThread below: assigning over a joinable
    // std::thread ends the program.
    WaitForWriter();
    // The size of the first frame handed over: the camera may draw below the screen's size (the
    // render scale), and what it draws is what is recorded.
    screenWidth = 0;
    // A size of 0 x 0 means "not known yet"; RecordFrame fills it in from its first frame.
    screenHeight = 0;
    tempTexture2D.clear();
    {
        std::lock_guard lock(queueMutex);
        frameQueue.clear();
    }
    frameNumber = 0;
    savingFrameNumber = 0;
    unwrittenFrames = 0;
    captureFrameTime = 1.0 / std::max(1, frameRate);
    lastFrameTime = engine::Time::TimeSinceStart();

    // Both flags must be right before the thread starts: a leftover request to end would stop the
    // writer at its first empty queue, and threadIsProcessing still false would keep its loop from
    // running at all.
    terminateThreadWhenDone = false;
    threadIsProcessing = true;
    started = true;
    if constexpr (engine::Platform::HasThreads)
        encoderThread = std::thread([this] { WriterLoop(); });
    else
        engine::Log::Info("SCREENRECORDER IO THREAD STARTED");
}

void ScreenRecorder::OnDisable()
{
    engine::Application::SetTargetFrameRate(-1);
    terminateThreadWhenDone = true;
}

void ScreenRecorder::OnDestroy()
{
    // The writer finishes the queue before the component goes.
    terminateThreadWhenDone = true;
    WaitForWriter();
}

void ScreenRecorder::OnRenderImage(engine::RenderTexture* source, engine::RenderTexture* destination)
{
    if (!source) return;
    // The picture is passed on before anything else, so the camera's output reaches its
    // destination whether or not recording is on.
    engine::Graphics::Blit(*source, destination);
    if (!Enabled()) return;
    // RecordFrame sets screenWidth and screenHeight before it calls this reader, so the first
    // frame matches and takes the direct path.
    RecordFrame(source->Width(), source->Height(), [this, source](std::vector<std::uint8_t>& rgb) {
        if (source->Width() == screenWidth && source->Height() == screenHeight) return source->ReadPixels(rgb);
        // The automatic render scale changes the camera's size while we record: the recording
        // keeps the size it started with.
        if (!tempRenderTexture || tempRenderTexture->Width() != screenWidth ||
            tempRenderTexture->Height() != screenHeight)
            tempRenderTexture = std::make_shared<engine::RenderTexture>(screenWidth, screenHeight, 0);
        return engine::Graphics::Blit(*source, tempRenderTexture.get()) && tempRenderTexture->ReadPixels(rgb);
    });
}

void ScreenRecorder::RecordFrame(int width, int height, const FrameReader& read)
{
    if (!started) return;
    // With maxFrames 299, frames 0 to 299 are queued and the next call, with frameNumber 300, ends
    // the recording. WriteWithoutThread is called here so that FinishWriter also runs where there
    // is no thread.
    if (frameNumber > maxFrames) {
        terminateThreadWhenDone = true;
        SetEnabled(false);
        WriteWithoutThread();
        return;
    }
    if (screenWidth == 0 && screenHeight == 0) {
        screenWidth = width;
        screenHeight = height;
    }
    const double t = engine::Time::TimeSinceStart();
    // Counts the recording's frame boundaries passed since the last call. At 30 frames per second,
    // going from 0.51 s to 0.61 s gives 18 - 15 = 3 frames, while 0.51 s to 0.53 s gives 15 - 15 =
    // 0.
    const auto n = static_cast<long long>(std::trunc(t / captureFrameTime)) -
                   static_cast<long long>(std::trunc(lastFrameTime / captureFrameTime));
    // Testing n first spares the readback on frames that pass no boundary.
    if (n >= 1 && read(tempTexture2D)) {
        if (tempTexture2D.size() !=
            static_cast<std::size_t>(screenWidth) * static_cast<std::size_t>(screenHeight) * 3) {
            // WriterLoop checks this flag before each frame, so frames still queued are left
            // unwritten.
            threadIsProcessing = false;
            SetEnabled(false);
            throw std::runtime_error("ScreenRecorder render target size has changed!");
        }
        // The copies stop at the limit: with maxFrames 299, frameNumber 298 and n = 5, only 298
        // and 299 are queued.
        for (long long i = 0; i < n && frameNumber <= maxFrames; ++i) {
            {
                std::lock_guard lock(queueMutex);
                frameQueue.push_back(tempTexture2D);
            }
            ++frameNumber;
            // Logs once per recorded second; the first test keeps a frameRate of 0 out of the
            // modulo.
            if (frameRate > 0 && frameNumber % frameRate == 0)
                engine::Log::Info("Frame " + std::to_string(frameNumber));
        }
    }
    // Moves on even when n was 0. No time is lost, because boundaries are counted on the absolute
    // clock and not from the elapsed difference.
    lastFrameTime = t;
    WriteWithoutThread();
}

bool ScreenRecorder::PopFrame(std::vector<std::uint8_t>& frame)
{
    // The lock covers only the move out of the queue; the slow file write happens outside it and
    // does not hold up the main thread.
    std::lock_guard lock(queueMutex);
    if (frameQueue.empty()) return false;
    frame = std::move(frameQueue.front());
    frameQueue.pop_front();
    return true;
}

void ScreenRecorder::WriterLoop()
{
    engine::Log::Info("SCREENRECORDER IO THREAD STARTED");
    std::vector<std::uint8_t> frame;
    while (threadIsProcessing) {
        if (PopFrame(frame)) {
            WriteFrame(frame);
        } else if (terminateThreadWhenDone) {
            break;
        } else {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }
    FinishWriter();
}

void ScreenRecorder::WriteFrame(const std::vector<std::uint8_t>& frame)
{
    const std::string path = persistentDataPath + "/frame" + std::to_string(savingFrameNumber) + ".bmp";
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    BitmapEncoder::WriteBitmap(file, screenWidth, screenHeight, frame);
    // Closing flushes the buffered bytes, so the check below also sees an error that appears only
    // then.
    file.close();
    if (!file) {
        engine::Log::Error("ScreenRecorder: cannot write " + path);
        ++unwrittenFrames;
    }
    // Advances after a failure as well, so a file's number stays the captured frame's number and a
    // failed write does not shift the later ones.
    ++savingFrameNumber;
    engine::Log::Info("Saved " + std::to_string(savingFrameNumber) + " frames. " + std::to_string(QueuedFrames()) +
                      " frames remaining.");
}

void ScreenRecorder::FinishWriter()
{
    terminateThreadWhenDone = false;
    // Clearing this flag is what turns Finished true.
    threadIsProcessing = false;
    engine::Log::Info("SCREENRECORDER IO THREAD FINISHED");
}

// These ranges do not bind code that sets the fields directly, as CaptureSession does, so Start
// and RecordFrame handle a frameRate of 0 themselves.
REFLECT_TYPE(ScreenRecorder, engine::Component)
{
    type.Field("maxFrames", &ScreenRecorder::maxFrames, 0, 1000000)
        .Field("frameRate", &ScreenRecorder::frameRate, 1, 240)
        .Field("outputDirectory", &ScreenRecorder::outputDirectory);
}
