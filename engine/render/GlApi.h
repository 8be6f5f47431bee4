#pragma once
// The OpenGL the back end speaks: 3.3 core through libepoxy on the desktop, OpenGL ES 3.0 (WebGL2)
// in the browser. The shaders are the same; only their first lines and a few formats differ.
#if defined(__EMSCRIPTEN__)
#include <GLES3/gl3.h>
#else
#include <epoxy/gl.h>
#endif

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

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
/// WebGL2 has no program binaries: programs are linked from source at every start.
inline bool HasProgramBinaries() { return false; }
inline void MarkProgramRetrievable(GLuint) {}
inline bool ReadProgramBinary(GLuint, GLenum&, std::vector<std::uint8_t>&) { return false; }
inline bool LoadProgramBinary(GLuint, GLenum, const std::vector<std::uint8_t>&) { return false; }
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
/// The driver hands out linked programs as binaries and takes them back (GL_ARB_get_program_binary,
/// core from 4.1), in at least one format.
inline bool HasProgramBinaries()
{
    if (epoxy_gl_version() < 41 && !epoxy_has_gl_extension("GL_ARB_get_program_binary")) return false;
    GLint formats = 0;
    glGetIntegerv(GL_NUM_PROGRAM_BINARY_FORMATS, &formats);
    return formats > 0;
}
inline void MarkProgramRetrievable(GLuint program)
{
    glProgramParameteri(program, GL_PROGRAM_BINARY_RETRIEVABLE_HINT, GL_TRUE);
}
/// A linked program's binary; false when the driver has none to give.
inline bool ReadProgramBinary(GLuint program, GLenum& format, std::vector<std::uint8_t>& bytes)
{
    GLint length = 0;
    glGetProgramiv(program, GL_PROGRAM_BINARY_LENGTH, &length);
    if (length <= 0) return false;
    bytes.resize(static_cast<std::size_t>(length));
    GLsizei written = 0;
    glGetProgramBinary(program, length, &written, &format, bytes.data());
    bytes.resize(static_cast<std::size_t>(std::max(written, 0)));
    return written > 0;
}
/// Loads a binary into a new program; false when the driver refuses it (the program is then unlinked).
inline bool LoadProgramBinary(GLuint program, GLenum format, const std::vector<std::uint8_t>& bytes)
{
    glProgramBinary(program, format, bytes.data(), static_cast<GLsizei>(bytes.size()));
    GLint ok = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    return ok == GL_TRUE;
}
#endif

} // namespace engine::glapi
