/*
 * Keeps one process-wide record of the screen's size, dpi and full-screen flag behind static
 * accessors; the setters only store values and do not touch a window themselves.
 */
#include "engine/render/Screen.h"

#include <algorithm>

namespace engine {
namespace {

struct ScreenState {
    int width = 720;
    int height = 1280;
    float dpi = 96.0f;
    bool fullScreen = false;
};

ScreenState& State()
{
    static ScreenState state;
    return state;
}

} // namespace

int Screen::Width() { return State().width; }
int Screen::Height() { return State().height; }
float Screen::Dpi() { return State().dpi; }
void Screen::SetSize(int width, int height)
{
    // Neither side is ever stored below 1, so a ratio of the two never divides by zero.
    State().width = std::max(1, width);
    State().height = std::max(1, height);
}
void Screen::SetDpi(float dpi) { State().dpi = dpi > 0.0f ? dpi : 96.0f; }
bool Screen::FullScreen() { return State().fullScreen; }
void Screen::SetFullScreen(bool value) { State().fullScreen = value; }

} // namespace engine
