# The game as a static page in build/web (the build's own files stay in build/web-build): index.html, the page's script, lanedash.js and .wasm,
# lanedash.data (the assets and fonts, preloaded), the web app manifest, its icon and the service
# worker. Any static host can serve the folder as it is.
target_link_libraries(lanedash PRIVATE lanedash_web_host)
set(web_fonts /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf /usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf)
set(preload "SHELL:--preload-file ${PROJECT_SOURCE_DIR}/resources@/resources")
foreach(font IN LISTS web_fonts)
  list(APPEND preload "SHELL:--preload-file ${font}@${font}")
endforeach()
# With our own SDL2 (not emcc's port) these come in by name: audio resumes on the first touch.
# (A file: the dollar signs would not survive the build files' quoting.)
set(library_funcs "${CMAKE_CURRENT_BINARY_DIR}/library-funcs.json")
file(WRITE "${library_funcs}" "[\"$autoResumeAudioContext\", \"$dynCall\"]\n")
target_link_options(lanedash PRIVATE
  -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2 -sFULL_ES3=1
  -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=67108864 -sTOTAL_STACK=1048576
  -sENVIRONMENT=web -sFORCE_FILESYSTEM=1 -lidbfs.js
  "SHELL:-sEXPORTED_RUNTIME_METHODS=['FS','IDBFS']"
  "-sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${library_funcs}"
  "SHELL:--js-library ${CMAKE_CURRENT_SOURCE_DIR}/web/pixel-ratio.js"
  ${preload})
set(LANEDASH_WEB_PAGE "${PROJECT_SOURCE_DIR}/build/web" CACHE PATH "Where the web build puts the page")
set_target_properties(lanedash PROPERTIES SUFFIX ".js" RUNTIME_OUTPUT_DIRECTORY "${LANEDASH_WEB_PAGE}")
set(page_files index.html page.js manifest.webmanifest sw.js icon.svg)
foreach(file IN LISTS page_files)
  configure_file("${CMAKE_CURRENT_SOURCE_DIR}/web/${file}" "${LANEDASH_WEB_PAGE}/${file}" COPYONLY)
endforeach()
# A changed asset or font is packed again.
file(GLOB_RECURSE web_assets CONFIGURE_DEPENDS "${PROJECT_SOURCE_DIR}/resources/*")
set_property(TARGET lanedash APPEND PROPERTY LINK_DEPENDS ${web_assets} ${web_fonts}
                                                        "${CMAKE_CURRENT_SOURCE_DIR}/web/pixel-ratio.js")
