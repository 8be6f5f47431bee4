#include "app/LoopDriver.h"

#include "startup/Startup.h"

#if defined(__EMSCRIPTEN__)
#include <emscripten.h>
#include <emscripten/html5.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <system_error>

#include "bridge/web/WebHost.h"
#include "engine/app/Application.h"
#include "engine/log/Log.h"
#include "engine/time/Time.h"
#endif

namespace LoopDriver {

#if !defined(__EMSCRIPTEN__)

int Run(Steps steps)
{
    if (std::optional<int> answered = steps.command()) return *answered;
    if (std::optional<int> failed = steps.start()) return *failed;
    while (steps.frame()) {}
    return steps.finish();
}

int Refuse(int code) { return code; }
bool OutlivesMain() { return false; }
std::unique_ptr<engine::Clock> WindowClock() { return std::make_unique<engine::RealClock>(); }
void InstallHost(bool debugTools) { Startup::InstallDesktopHost(debugTools); }
void OnPause(std::function<void(bool)>) {}

#else

namespace {

struct Page {
    Steps steps;
    std::function<void(bool)> pause;
    bool started = false;
    bool hidden = false;
    bool resumePending = false;
};

Page& State()
{
    static Page page;
    return page;
}

/// Writes what changed in the persistent store back to the browser's storage (IndexedDB) when
/// something did; the page marks every file write, rename and removal there (app/web/page.js).
void SyncStore(bool always)
{
    EM_ASM({ LaneDashPage.syncStore($0); }, always ? 1 : 0);
}

void Finish(Page& page)
{
    emscripten_cancel_main_loop();
    const int code = page.steps.finish();
    SyncStore(true);
    EM_ASM({ LaneDashPage.finished($0); }, code);
}

/// Headless runs (replays) go as fast as the page allows: frames until this much time has passed.
constexpr auto HeadlessSlice = std::chrono::milliseconds(12);

void Tick()
{
    Page& page = State();
    if (!page.started) {
        // The stored data is read before anything looks at it.
        if (!EM_ASM_INT({ return LaneDashPage.storeReady ? 1 : 0; })) return;
        page.started = true;
        if (std::optional<int> answered = page.steps.command()) {
            emscripten_cancel_main_loop();
            EM_ASM({ LaneDashPage.finished($0); }, *answered);
            return;
        }
        if (std::optional<int> failed = page.steps.start()) {
            emscripten_cancel_main_loop();
            Refuse(*failed);
            return;
        }
        EM_ASM({ LaneDashPage.started(); });
    }
    if (page.resumePending) {
        // One more frame while paused lets the clock pass over the time the page was hidden.
        page.resumePending = false;
        if (!page.steps.frame()) return Finish(page);
        if (page.pause) page.pause(false);
    }
    if (engine::Application::IsHeadless()) {
        const auto until = std::chrono::steady_clock::now() + HeadlessSlice;
        do {
            if (!page.steps.frame()) return Finish(page);
        } while (std::chrono::steady_clock::now() < until);
    } else if (!page.steps.frame()) {
        return Finish(page);
    }
    // The clock the game's input is timed by, for the page's scripts (tests tap by it).
    EM_ASM(
        {
            LaneDashPage.clock = $0;
            LaneDashPage.frames = $1;
        },
        engine::Time::RealtimeSinceStartup(), engine::Time::FrameCount());
    SyncStore(false);
}

EM_BOOL OnVisibility(int, const EmscriptenVisibilityChangeEvent* event, void*)
{
    Page& page = State();
    const bool hidden = event->hidden != 0;
    if (hidden == page.hidden) return EM_TRUE;
    page.hidden = hidden;
    if (hidden) {
        page.resumePending = false;
        if (page.pause && page.started) page.pause(true);
        // A closed tab may never show again: what is stored goes to the browser's storage now.
        SyncStore(true);
    } else {
        page.resumePending = page.started;
    }
    return EM_TRUE;
}

} // namespace

// The page is going away (closed, reloaded, or left for another): the application pauses, as a
// phone's app going to the background does, before the page stores the data a last time.
extern "C" EMSCRIPTEN_KEEPALIVE void lanedash_page_hidden()
{
    Page& page = State();
    if (page.started && !page.hidden && page.pause) page.pause(true);
    page.hidden = true;
}

int Run(Steps steps)
{
    Page& page = State();
    page.steps = std::move(steps);
    engine::Application::SetPlatform(engine::RuntimePlatform::WebGLPlayer);
    const std::string directory = page.steps.dataDirectory();
    if (!directory.empty()) {
        std::error_code error;
        std::filesystem::create_directories(directory, error);
    }
    EM_ASM({ LaneDashPage.mountStore(UTF8ToString($0)); }, directory.c_str());
    emscripten_set_visibilitychange_callback(nullptr, EM_FALSE, OnVisibility);
    emscripten_set_main_loop(Tick, 0, 0);
    return 0;
}

int Refuse(int code)
{
    EM_ASM({ LaneDashPage.refused($0); }, code);
    return code;
}

bool OutlivesMain() { return true; }
std::unique_ptr<engine::Clock> WindowClock() { return std::make_unique<engine::MeasuredClock>(); }
void InstallHost(bool debugTools) { Startup::InstallHost(std::make_unique<WebHost>(), debugTools); }
void OnPause(std::function<void(bool)> pause) { State().pause = std::move(pause); }

#endif

} // namespace LoopDriver
