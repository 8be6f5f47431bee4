#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

union SDL_Event;
struct SDL_Window;

namespace engine {

/// How the game window opens. The size is in window points; on a high-DPI display the drawable
/// (and so the screen) has more pixels.
struct WindowOptions {
    int width = 720;
    int height = 1280;
    bool fullscreen = false;
    bool vsync = true;
    /// Not shown (rendered tests and benchmarks still get a GL context).
    bool hidden = false;
    std::string title = "Lane Dash";
    /// Where linked shader programs are kept between launches; empty: linked from source each time.
    std::string programCache = {};
};

/// The SDL window with its OpenGL 3.3 core context. One at a time, opened through
/// RenderSystem::UseWindow; it outlives engines (tests and restarts reuse it).
class Window {
public:
    using EventListener = std::function<void(const SDL_Event&)>;

    /// The open window, or none (headless).
    static Window* Current();

    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    /// Every SDL event of each frame goes to every listener, in the order they were added. The list
    /// belongs to the process, not to one window: subscribe at any time, before a window opens too.
    /// Answers an id for RemoveEventListener.
    static int AddEventListener(EventListener listener);
    static void RemoveEventListener(int id);
    /// Collects the SDL events that came in and hands them to the listeners. Runs once per engine
    /// frame however often it is called: the render system calls it in BeginFrame, and a system that
    /// needs the events earlier in the same BeginFrame (input) may call it first.
    void PumpEvents();

    int Width() const;  // window points
    int Height() const; // window points
    int DrawableWidth() const;
    int DrawableHeight() const;
    bool Fullscreen() const { return fullscreen; }
    void SetFullscreen(bool value);
    /// New size in window points (ignored while fullscreen).
    void Resize(int width, int height);
    void SetTitle(const std::string& title);
    void SetVisible(bool visible);
    bool Minimized() const { return minimized; }
    bool Focused() const { return focused; }

    SDL_Window* Handle() const { return window; }
    void SwapBuffers();

private:
    friend class RenderSystem;
    /// Opens the window and its context; none, with the reason in `error`, when it cannot.
    static std::unique_ptr<Window> Open(const WindowOptions& options, std::string& error);
    Window() = default;
    void UpdateScreen();
    void OnEvent(const SDL_Event& event);

    SDL_Window* window = nullptr;
    void* context = nullptr; // SDL_GLContext
    bool fullscreen = false;
    bool minimized = false;
    bool focused = true;
    std::uint64_t pumpedEngine = 0;
    int pumpedFrame = -1;
};

} // namespace engine
