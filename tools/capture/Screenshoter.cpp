/*
 * Runs through a list of screen sizes as a coroutine spread over many frames: resize, let frames
 * pass, lay out, let frames pass, capture. Shot checks the directory and starts the run;
 * ShootRoutine saves the screen size and time scale that FinishRun puts back, either at the end or
 * from OnDisable. The shooting flag guards both ends, so runs do not overlap and the restore
 * happens once per run. Capture, DoCapture and ApplyNewResolution also work outside a run.
 */
#include "tools/capture/Screenshoter.h"

#include <ctime>
#include <filesystem>

#include "engine/app/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Guard.h"
#include "engine/log/Log.h"
#include "engine/reflect/Reflect.h"
#include "engine/render/Screen.h"
#include "engine/render/ScreenCapture.h"
#include "engine/render/Window.h"
#include "engine/text/Format.h"
#include "engine/time/Time.h"
#include "engine/ui/IResolutionChangedHandler.h"
#include "engine/ui/ResolutionSystem.h"
#include "engine/ui/UiSystem.h"
#include "tools/capture/CaptureFiles.h"

std::string Screenshoter::Resolution::ToString() const
{
    // The first table entry gives "[iPhone 4 (640x960) (320dp x 480dp)]".
    return engine::Format("[{0} ({1}x{2}) ({3}dp x {4}dp)]", name, width, height, widthDp, heightDp);
}

const std::vector<Screenshoter::Resolution>& Screenshoter::DefaultResolutions()
{
    // Each row holds the name, the size in pixels and the size in dp. A shooting run resizes to
    // the pixel size and puts the name at the front of the file name.
    static const std::vector<Resolution> table{
        {"iPhone 4", 640, 960, 320, 480},         {"iPhone 5", 640, 1136, 320, 568},
        {"iPhone 6", 750, 1334, 375, 667},        {"iPhone 8+", 1242, 2208, 414, 736},
        {"iPhone X", 1125, 2436, 375, 812},       {"iPhone Xs Max", 1242, 2688, 414, 896},
        {"iPhone XR ", 828, 1792, 414, 896},      {"HD", 1080, 1920, 375, 667},
        {"iPad Retina", 1536, 2048, 768, 1024},   {"iPad Pro 10.5", 1668, 2224, 768, 1024},
        {"iPad Pro 12.9", 2048, 2732, 768, 1024},
    };
    return table;
}

Corvid::CameraExtra* Screenshoter::C()
{
    // Searches again whenever the cached reference is empty; the result is null without a current
    // engine or when the search finds nothing.
    if (!c && engine::Engine::HasCurrent()) c = engine::Engine::Current().FindObjectOfType<Corvid::CameraExtra>();
    return c.Get();
}

void Screenshoter::Start()
{
    // Refills a list that was emptied before Start. The member's initializer already gives the
    // defaults, so Shot can also be called before Start.
    if (resolutions.empty()) LoadDefaultResolutions();
}

void Screenshoter::Shot()
{
    if (path.empty()) {
        engine::Log::Error("Select Path ");
        return;
    }
    std::error_code error;
    // A failure to create is not checked here: the second is_directory test decides, and it also
    // rejects a path that names a file.
    if (!std::filesystem::is_directory(path, error)) std::filesystem::create_directories(path, error);
    if (!std::filesystem::is_directory(path, error)) {
        engine::Log::Error("Invalid Path " + path);
        return;
    }
    // A second run would save the first one's temporary size and paused time scale, and later
    // restore those.
    if (!engine::Application::IsPlaying() || shooting) return;
    StartRoutine(ShootRoutine());
}

engine::Routine Screenshoter::ShootRoutine()
{
    shooting = true;
    shotFiles.clear();
    // Saved before the pause and the first resize, which overwrite these values.
    savedTimeScale = engine::Time::TimeScale();
    savedWidth = engine::Screen::Width();
    savedHeight = engine::Screen::Height();
    if (pauseOnShoot) engine::Time::SetTimeScale(0.0f);
    const std::vector<Resolution> shots = resolutions; // the list may be edited while shooting
    for (std::size_t i = 0; i < shots.size(); ++i) {
        const Resolution& r = shots[i];
        engine::Log::Info(engine::Format("Capture {0}/{1} {2}", i + 1, shots.size(), r.name));
        if (resizeScreen) ResizeScreen(r.width, r.height);
        // The resize gets one frame before the layout runs, and the new layout gets two more
        // before the capture.
        co_await engine::NextFrame{};
        ApplyNewResolution();
        co_await engine::NextFrame{};
        co_await engine::NextFrame{};
        Capture(r.name);
        // Real time is needed because the pause sets the time scale to 0, where a wait in game
        // time would not advance.
        co_await engine::WaitRealSeconds{0.5f};
    }
    FinishRun();
}

void Screenshoter::FinishRun()
{
    // OnDisable calls this without a run as well; the saved size may then still be 0 x 0 and must
    // not be applied.
    if (!shooting) return;
    shooting = false;
    if (resizeScreen) ResizeScreen(savedWidth, savedHeight);
    engine::Time::SetTimeScale(savedTimeScale);
}

void Screenshoter::OnDisable() { FinishRun(); }

void Screenshoter::ResizeScreen(int width, int height)
{
    // A window is resized itself; without one, only the size the screen reports is changed.
    if (engine::Window* window = engine::Window::Current())
        window->Resize(width, height);
    else
        engine::Screen::SetSize(width, height);
}

// Captures at once at the current screen size: unlike a run, it neither resizes nor lets frames
// pass after the layout.
void Screenshoter::DoCapture(const Resolution& resolution)
{
    engine::Log::Info(engine::Format("Capture {0}", resolution.name));
    ApplyNewResolution();
    Capture(resolution.name);
}

void Screenshoter::Capture(const std::string& namePrefix)
{
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y-%m-%d %H%M%S", &local);
    // The whole name goes through InDirectory, so a slash in an entry's name becomes '_' and does
    // not point into a subdirectory.
    const std::string file = CaptureFiles::InDirectory(path, namePrefix + " Screenshot " + stamp + ".png");
    if (!engine::ScreenCapture::CaptureScreenshot(file)) {
        engine::Log::Error("Screenshoter: nothing to capture without a window");
        return;
    }
    // Records the request only; CaptureSession checks on disk whether the file is there.
    shotFiles.push_back(file);
    engine::Log::Info("<color=green>Screenshot saved to " + file + "</color>");
}

void Screenshoter::ApplyNewResolution()
{
    // The UI is laid out before the handlers run, so they start from the new layout.
    if (engine::UiSystem* ui = engine::UiSystem::Existing()) ui->Layout();
    for (auto [component, handler] : engine::ResolutionSystem::Handlers()) {
        if (!component->IsAlive()) continue;
        engine::Log::Info(engine::Format("{0} ({1}) Apply new resolution", component->GetGameObject()->Name(),
                                         component->TypeName()));
        // The init capture makes a plain copy of handler, because C++17 lambdas cannot capture a
        // structured binding by name.
        engine::Guard::Run("ApplyNewResolution", component, [handler = handler] { handler->ApplyNewResolution(); });
    }
}

// Uses the resolution for the log line only and leaves the screen's size alone. It is taken by
// value, so the coroutine holds its own copy and not a reference to the caller's.
engine::Routine Screenshoter::IEApplyResolution(Resolution resolution)
{
    engine::Log::Info(engine::Format("Screenshoter Apply Resolution {0} ({1}x{2})", resolution.name, resolution.width,
                                     resolution.height));
    co_await engine::NextFrame{};
    ApplyNewResolution();
}

// The lower bound of 1 matters for height, since Aspect divides by it and a default-constructed
// entry has 0.
REFLECT_VALUE_TYPE(Screenshoter::Resolution)
{
    type.Field("name", &Screenshoter::Resolution::name)
        .Field("width", &Screenshoter::Resolution::width, 1, 16384)
        .Field("height", &Screenshoter::Resolution::height, 1, 16384)
        .Field("widthDp", &Screenshoter::Resolution::widthDp)
        .Field("heightDp", &Screenshoter::Resolution::heightDp);
}

// Only the settings and the callable actions are registered; the saved size, the time scale and
// shotFiles are state of a run and stay out.
REFLECT_TYPE(Screenshoter, engine::Component)
{
    type.Field("pauseOnShoot", &Screenshoter::pauseOnShoot)
        .Field("landscape", &Screenshoter::landscape)
        .Field("path", &Screenshoter::path)
        .Field("resolutions", &Screenshoter::resolutions)
        .Field("resizeScreen", &Screenshoter::resizeScreen)
        .Method("Shot", &Screenshoter::Shot)
        .Method("LoadDefaultResolutions", &Screenshoter::LoadDefaultResolutions)
        .Method("ApplyNewResolution", &Screenshoter::ApplyNewResolution);
}
