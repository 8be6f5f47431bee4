#pragma once
// The OpenGL the back end speaks: 3.3 core through libepoxy on the desktop, OpenGL ES 3.0 (WebGL2)
// in the browser. The shaders are the same; only their first lines and a few formats differ.
#if defined(__EMSCRIPTEN__)
#include <GLES3/gl3.h>
#else
#include <epoxy/gl.h>
#endif

#include <string>

namespace engine::glapi {

#if defined(__EMSCRIPTEN__)
/// GLSL ES 3.00, with the default precisions a fragment shader needs there.
inline constexpr const char* ShaderVersion =
    "#version 300 es\nprecision highp float;\nprecision highp sampler2DShadow;\n";
/// The page's canvas has a depth buffer: a scene at full size draws straight onto it, where a copy
/// of a target the size of the canvas is one more full-screen pass for the browser's GPU process.
inline constexpr bool ScreenHasDepth = true;
/// WebGL2 takes RGBA uploads only.
inline constexpr GLenum WindowPixelOrder = GL_RGBA;
/// Why the context will not do, or empty: WebGL2 is OpenGL ES 3.0.
inline std::string Refusal() { return {}; }
/// Waits until the drawing so far is done. WebGL's glFinish returns at once (the browser's GPU
/// process draws later), so a one-pixel read stands in: it returns once the pixel is drawn, and
/// the automatic render scale then sees what a frame costs.
inline void WaitUntilDrawn()
{
    unsigned char pixel[4];
    glReadPixels(0, 0, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
}
#else
inline constexpr const char* ShaderVersion = "#version 330 core\n";
/// The window has no depth buffer: on software drivers every pass over a window with one costs
/// about three times as much, so the scene draws into a target of its own (see Window::Open).
inline constexpr bool ScreenHasDepth = false;
/// The window's own order: copies to the screen are then plain copies, where an RGBA image goes
/// through a per-pixel conversion on software drivers (tens of milliseconds at 1080x1920).
inline constexpr GLenum WindowPixelOrder = GL_BGRA;
inline void WaitUntilDrawn() { glFinish(); }
inline std::string Refusal()
{
    if (epoxy_gl_version() >= 33) return {};
    return "OpenGL 3.3 is needed, the driver has " + std::to_string(epoxy_gl_version() / 10) + "." +
           std::to_string(epoxy_gl_version() % 10);
}
#endif

} // namespace engine::glapi
