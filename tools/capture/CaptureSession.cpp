/*
 * Drives one capture run from the app's loop. AfterFrame counts ticks until the game is ready,
 * then starts the requested tools once; Finished is polled, and Finish stops the recorder, counts
 * the results and gives the exit code. The started and failed flags latch: after either is set,
 * AfterFrame does nothing more. The tools are held through Refs, and one that no longer exists
 * counts as done.
 */
#include "tools/capture/CaptureSession.h"

#include <cstdio>
#include <filesystem>

#include "engine/app/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "game/session/GameController.h"
#include "tools/capture/ScreenRecorder.h"
#include "tools/capture/Screenshoter.h"

CaptureSession::CaptureSession(CaptureOptions options) : options(std::move(options)) {}

void CaptureSession::AfterFrame()
{
    if (started || failed) return;
    if (!engine::RenderSystem::HasGraphics()) {
        std::fprintf(stderr, "capture: nothing to capture without a window (run under xvfb-run)\n");
        failed = true;
        return;
    }
    // The order of the tests matters: settled grows only on ticks that have both a controller and
    // a main camera, so capturing starts on the 60th such tick.
    if (!GameController::Current() || !engine::Camera::Main() || ++settled < SettleFrames) return;
    started = true;
    if (!options.shootDirectory.empty()) StartShooting();
    if (!options.recordDirectory.empty()) StartRecording();
}

void CaptureSession::StartShooting()
{
    engine::GameObject* holder = engine::GameObject::Create("Screenshoter");
    Screenshoter* shooter = holder->AddComponent<Screenshoter>();
    shooter->path = options.shootDirectory;
    shooter->Shot();
    screenshoter = shooter;
    // Shooting turns true inside ShootRoutine, so a path that Shot rejects leaves it false and is
    // caught here.
    if (!shooter->Shooting()) failed = true;
}

void CaptureSession::StartRecording()
{
    auto* recording = engine::Camera::Main()->GetGameObject()->AddComponent<ScreenRecorder>();
    recording->outputDirectory = options.recordDirectory;
    // With 300 frames asked for, the last number is 299 and the files are frame0 to frame299.
    recording->maxFrames = options.maxFrames - 1; // the recorder's last frame number, from 0
    recording->frameRate = options.frameRate;
    recorder = recording;
}

bool CaptureSession::Finished() const
{
    if (failed) return true;
    if (!started) return false;
    const Screenshoter* shooter = screenshoter.Get();
    const ScreenRecorder* recording = recorder.Get();
    const bool shot = options.shootDirectory.empty() || !shooter || !shooter->Shooting();
    const bool recorded = options.recordDirectory.empty() || !recording || recording->Finished();
    return shot && recorded;
}

int CaptureSession::Finish()
{
    // Disabling comes before waiting, because OnDisable sets the flag that lets the writer end on
    // an empty queue; without it the join could wait forever.
    if (ScreenRecorder* recording = recorder.Get()) {
        recording->SetEnabled(false);
        recording->WaitForWriter();
        // SavingFrameNumber counts attempts, failed ones included: 300 attempts with 2 failures
        // give 298 written.
        const int written = recording->SavingFrameNumber() - recording->UnwrittenFrames();
        std::printf("recorded: %d frames in %s\n", written, recording->PersistentDataPath().c_str());
        if (written == 0) {
            std::fprintf(stderr, "--record-frames: no frame was written in %s\n", options.recordDirectory.c_str());
            failed = true;
        } else if (recording->UnwrittenFrames() > 0) {
            std::fprintf(stderr, "--record-frames: %d frames could not be written in %s\n",
                         recording->UnwrittenFrames(), options.recordDirectory.c_str());
            failed = true;
        }
    }
    if (const Screenshoter* shooter = screenshoter.Get()) {
        int written = 0;
        // ShotFiles lists what was asked for, so each file is looked up on disk.
        for (const std::string& file : shooter->ShotFiles()) written += std::filesystem::exists(file) ? 1 : 0;
        std::printf("shots: %d in %s\n", written, options.shootDirectory.c_str());
        if (written < static_cast<int>(shooter->ShotFiles().size()) || written == 0) {
            std::fprintf(stderr, "--shoot: %zu of the shots could not be written in %s\n",
                         shooter->ShotFiles().size() - static_cast<std::size_t>(written),
                         options.shootDirectory.c_str());
            failed = true;
        }
    }
    // An app that stops before the game has settled captured nothing, which is a failure too.
    if (!started) failed = true;
    return failed ? 1 : 0;
}
