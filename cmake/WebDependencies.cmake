# The web build's libraries: built once from Debian's source packages by scripts/web-deps into
# build/web-deps/prefix, linked by path under the same target names as the desktop's packages.
# (Never -lSDL2 or -sUSE_SDL: emcc would fetch its own ports instead.)
set(LANEDASH_WEB_DEPS "${PROJECT_SOURCE_DIR}/build/web-deps/prefix" CACHE PATH "The web build's libraries")
set(web_lib "${LANEDASH_WEB_DEPS}/lib")
set(web_include "${LANEDASH_WEB_DEPS}/include")
if(NOT EXISTS "${web_lib}/libSDL2.a")
  message(FATAL_ERROR "The web libraries are missing in ${LANEDASH_WEB_DEPS}: run scripts/web-deps (./web does)")
endif()

function(lanedash_web_library name)
  cmake_parse_arguments(W "" "" "LIBS;INCLUDES" ${ARGN})
  add_library(${name} INTERFACE IMPORTED GLOBAL)
  set(paths)
  foreach(lib IN LISTS W_LIBS)
    list(APPEND paths "${web_lib}/lib${lib}.a")
  endforeach()
  set(includes "${web_include}")
  foreach(dir IN LISTS W_INCLUDES)
    list(APPEND includes "${web_include}/${dir}")
  endforeach()
  set_target_properties(${name} PROPERTIES INTERFACE_LINK_LIBRARIES "${paths}"
                                           INTERFACE_INCLUDE_DIRECTORIES "${includes}")
endfunction()

lanedash_web_library(glm::glm)
lanedash_web_library(nlohmann_json::nlohmann_json)
lanedash_web_library(CLI11::CLI11)
lanedash_web_library(SQLite::SQLite3 LIBS sqlite3)
lanedash_web_library(OpenSSL::Crypto LIBS crypto)
lanedash_web_library(Threads::Threads)
lanedash_web_library(PkgConfig::SDL2 LIBS SDL2 INCLUDES SDL2)
lanedash_web_library(PkgConfig::SDL2_TTF LIBS SDL2_ttf freetype INCLUDES SDL2)
lanedash_web_library(PkgConfig::SDL2_MIXER LIBS SDL2_mixer INCLUDES SDL2)
# WebGL2 through emscripten's GLES 3 headers; no function loader.
lanedash_web_library(PkgConfig::EPOXY)
lanedash_web_library(PkgConfig::BULLET LIBS BulletDynamics BulletCollision LinearMath INCLUDES bullet)
# {fmt} prints the floating-point text libc++ 13 lacks (engine/compat/Charconv.h), header-only.
add_compile_definitions(FMT_HEADER_ONLY)

# C++ exceptions are on (a throw would abort otherwise), as WebAssembly's own (no JavaScript
# trampoline around every call). Clang's extra warnings are shown but do
# not stop this build: -Werror is GCC's gate on the desktop.
add_compile_options(-fwasm-exceptions -Wno-error -Wno-deprecated-experimental-coroutine)
add_link_options(-fwasm-exceptions)
# The layers link whole (cmake/Layer.cmake); CMake knows no such feature for emscripten's linker.
set(CMAKE_CXX_LINK_LIBRARY_USING_WHOLE_ARCHIVE "LINKER:--whole-archive" "<LINK_ITEM>" "LINKER:--no-whole-archive")
set(CMAKE_CXX_LINK_LIBRARY_USING_WHOLE_ARCHIVE_SUPPORTED TRUE)
