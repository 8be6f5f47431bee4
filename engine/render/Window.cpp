/*
 * Opens an SDL window with an OpenGL context, keeps the engine's Screen values in step with it and
 * passes SDL events to listeners. Open builds the window first, then the context, then publishes
 * the size through UpdateScreen; a failed step returns null with a message. PumpEvents drains
 * SDL's queue, and OnEvent updates the window's own state before listeners see the same event.
 * Listeners live in a process-wide list outside the window, so they survive its closing and
 * reopening.
 */
#include "engine/render/Window.h"

#include <SDL.h>
#include <algorithm>
#if defined(__EMSCRIPTEN__)
#include <emscripten.h>
#endif

#include "engine/core/Engine.h"
#include "engine/render/GlApi.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Screen.h"

namespace engine {
namespace {

struct Listener {
    int id;
    Window::EventListener call;
};

struct Listeners {
    std::vector<Listener> list;
    // Incremented before use, so the first id is 1, and removing a listener does not free its id
    // for reuse.
    int lastId = 0;
};

Listeners& AllListeners()
{
    // Built on the first call, so subscribing works however early it happens, even during static
    // initialisation.
    static Listeners listeners;
    return listeners;
}

} // namespace

Window* Window::Current() { return RenderSystem::OpenWindow(); }

std::unique_ptr<Window> Window::Open(const WindowOptions& requested, std::string& error)
{
    // A copy, because the web branch replaces the requested size and fullscreen choice.
    WindowOptions options = requested;
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        error = std::string("no display (") + SDL_GetError() + ")";
        return nullptr;
    }
#if defined(__EMSCRIPTEN__)
    // The page's canvas, WebGL2 (OpenGL ES 3.0), as large as the page's viewport: the browser
    // window is the window, and the drawable counts device pixels (devicePixelRatio).
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    options.width = EM_ASM_INT({ return window.innerWidth; });
    options.height = EM_ASM_INT({ return window.innerHeight; });
    options.fullscreen = false;
#else
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
#endif
    // SDL reads these attributes while creating the window and context, so they must all be set
    // before SDL_CreateWindow.
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    // On the desktop no depth buffer: the scene draws into a target of its own, and on software
    // drivers every pass over a window with one costs about three times as much. The page's canvas
    // has one, so a scene at full size draws straight onto it (glapi::ScreenHasDepth).
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, glapi::ScreenHasDepth ? 24 : 0);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);

    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    flags |= options.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN;
    std::unique_ptr<Window> w(new Window());
    w->window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                 std::max(1, options.width), std::max(1, options.height), flags);
    if (!w->window) {
        error = std::string("cannot open a window (") + SDL_GetError() + ")";
        // The destructor skips its cleanup when there is no window, so video is shut down here.
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return nullptr;
    }
    w->context = SDL_GL_CreateContext(w->window);
    if (!w->context) {
        error = std::string("no OpenGL 3.3 core context (") + SDL_GetError() + ")";
        return nullptr; // the destructor closes the window
    }
    SDL_GL_MakeCurrent(w->window, w->context);
    // Adaptive vsync first; plain vsync where it is missing. Without either the clock paces frames.
    if (options.vsync && SDL_GL_SetSwapInterval(-1) != 0) SDL_GL_SetSwapInterval(1);
    // Set explicitly, since a driver's default interval may be on.
    if (!options.vsync) SDL_GL_SetSwapInterval(0);
    w->fullscreen = options.fullscreen;
    // Needs the window handle and the fullscreen flag, so it comes after both are set.
    w->UpdateScreen();
    return w;
}

Window::~Window()
{
    // The context goes before the window it was created for. Either may be missing when Open gave
    // up halfway.
    if (context) SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context));
    if (window) {
        SDL_DestroyWindow(window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
}

int Window::AddEventListener(EventListener listener)
{
    Listeners& all = AllListeners();
    all.list.push_back({++all.lastId, std::move(listener)});
    return all.lastId;
}

void Window::RemoveEventListener(int id)
{
    std::erase_if(AllListeners().list, [id](const Listener& l) { return l.id == id; });
}

void Window::PumpEvents()
{
    if (Engine::HasCurrent()) {
        Engine& engine = Engine::Current();
        const int frame = engine.TimeData().frameCount;
        // The frame number alone is not enough: a second engine may reach the same count as the
        // first, and its events would be skipped. The marks are set before polling, so a listener
        // that calls back in here during the same frame returns at once. With no current engine,
        // each call polls.
        if (pumpedEngine == engine.Id() && pumpedFrame == frame) return;
        pumpedEngine = engine.Id();
        pumpedFrame = frame;
    }
    std::vector<Listener>& listeners = AllListeners().list;
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        OnEvent(event);
        // A listener may add or remove listeners: go by id over a snapshot.
        std::vector<int> ids;
        // Taken anew for each event: with listeners 1, 2 and 3, if 1 removes 2 and adds 4, this
        // event still reaches 3, skips 2, and 4 starts with the next event. The search is repeated
        // per id because adding may reallocate the list and invalidate iterators.
        ids.reserve(listeners.size());
        for (const Listener& l : listeners) ids.push_back(l.id);
        for (int id : ids) {
            auto it = std::find_if(listeners.begin(), listeners.end(), [id](const Listener& l) { return l.id == id; });
            if (it == listeners.end()) continue;
            EventListener call = it->call; // the listener may remove itself while running
            call(event);
        }
    }
}

void Window::OnEvent(const SDL_Event& event)
{
    // Events for other windows, and input events, leave this state alone; listeners still get
    // them.
    if (event.type != SDL_WINDOWEVENT || event.window.windowID != SDL_GetWindowID(window)) return;
    switch (event.window.event) {
    case SDL_WINDOWEVENT_SIZE_CHANGED:
    case SDL_WINDOWEVENT_RESIZED:
    case SDL_WINDOWEVENT_DISPLAY_CHANGED: UpdateScreen(); break;
    case SDL_WINDOWEVENT_MINIMIZED: minimized = true; break;
    case SDL_WINDOWEVENT_RESTORED:
    case SDL_WINDOWEVENT_MAXIMIZED: minimized = false; break;
    case SDL_WINDOWEVENT_FOCUS_GAINED: focused = true; break;
    case SDL_WINDOWEVENT_FOCUS_LOST: focused = false; break;
    default: break;
    }
}

void Window::UpdateScreen()
{
    Screen::SetSize(DrawableWidth(), DrawableHeight());
    Screen::SetFullScreen(fullscreen);
    float ddpi = 0.0f;
    // A failed display lookup gives a negative index, which becomes display 0. If the DPI query
    // fails, Screen keeps its earlier value.
    if (SDL_GetDisplayDPI(std::max(0, SDL_GetWindowDisplayIndex(window)), &ddpi, nullptr, nullptr) == 0)
        Screen::SetDpi(ddpi);
}

int Window::Width() const
{
    int w = 0;
    SDL_GetWindowSize(window, &w, nullptr);
    return w;
}

int Window::Height() const
{
    int h = 0;
    SDL_GetWindowSize(window, nullptr, &h);
    return h;
}

int Window::DrawableWidth() const
{
    int w = 0;
    SDL_GL_GetDrawableSize(window, &w, nullptr);
    // Never 0, so Screen is not given an empty size.
    return std::max(1, w);
}

int Window::DrawableHeight() const
{
    int h = 0;
    SDL_GL_GetDrawableSize(window, nullptr, &h);
    return std::max(1, h);
}

void Window::SetFullscreen(bool value)
{
    // The flag changes only if SDL accepts the switch, so it keeps matching the real window after
    // a failure.
    if (SDL_SetWindowFullscreen(window, value ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) == 0) fullscreen = value;
    UpdateScreen();
}

void Window::Resize(int width, int height)
{
    if (fullscreen) return;
    // Resize(0, -5) asks for a 1 x 1 window.
    SDL_SetWindowSize(window, std::max(1, width), std::max(1, height));
    UpdateScreen();
}

void Window::SetTitle(const std::string& title) { SDL_SetWindowTitle(window, title.c_str()); }

void Window::SetVisible(bool visible)
{
    if (visible)
        SDL_ShowWindow(window);
    else
        SDL_HideWindow(window);
}

void Window::SwapBuffers() { SDL_GL_SwapWindow(window); }

} // namespace engine
