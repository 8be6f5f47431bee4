#pragma once

namespace engine::Platform {

/// Whether the build can start threads. In the browser it cannot (threads there need the page to be
/// cross-origin isolated): work that runs on a thread of its own on the desktop runs in the main
/// loop instead.
#if defined(__EMSCRIPTEN__)
inline constexpr bool HasThreads = false;
#else
inline constexpr bool HasThreads = true;
#endif

/// Whether the build runs in a web page (WebGL2, the browser's loop and storage).
#if defined(__EMSCRIPTEN__)
inline constexpr bool InBrowser = true;
#else
inline constexpr bool InBrowser = false;
#endif

} // namespace engine::Platform
