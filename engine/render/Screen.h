#pragma once

namespace engine {

/// The size of what the player sees, in pixels: the window's drawable size, or the headless screen
/// (720x1280 portrait unless set). The window back end updates it on resize.
class Screen {
public:
    static int Width();
    static int Height();
    static float Dpi();
    static void SetSize(int width, int height);
    static void SetDpi(float dpi);
    static bool FullScreen();
    static void SetFullScreen(bool value);
};

} // namespace engine
