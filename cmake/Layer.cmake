# Layer libraries are linked whole: type registrations sit in files that nothing else references
# (components used only from assets), and a plain static link would drop them.
function(lanedash_whole_archive out)
  set(result)
  foreach(lib IN LISTS ARGN)
    set(type "")
    if(TARGET ${lib})
      get_target_property(type ${lib} TYPE)
    endif()
    if(lib MATCHES "^lanedash_" AND type STREQUAL "STATIC_LIBRARY")
      list(APPEND result "$<LINK_LIBRARY:WHOLE_ARCHIVE,${lib}>")
    else()
      list(APPEND result "${lib}")
    endif()
  endforeach()
  set(${out} ${result} PARENT_SCOPE)
endfunction()

# lanedash_layer(<target> [DIRS <folders...>] [FILES_IN <folders...>] [DEPS <targets...>])
# One static library per layer, made of every .cpp under the DIRS folders and directly in the
# FILES_IN folders (their subfolders belong to other layers).
function(lanedash_layer target)
  cmake_parse_arguments(L "" "" "DIRS;FILES_IN;DEPS" ${ARGN})
  set(sources)
  foreach(dir IN LISTS L_DIRS)
    file(GLOB_RECURSE found CONFIGURE_DEPENDS "${PROJECT_SOURCE_DIR}/${dir}/*.cpp")
    list(APPEND sources ${found})
  endforeach()
  foreach(dir IN LISTS L_FILES_IN)
    file(GLOB found CONFIGURE_DEPENDS "${PROJECT_SOURCE_DIR}/${dir}/*.cpp")
    list(APPEND sources ${found})
  endforeach()
  if(NOT sources)
    # A layer with headers only so far.
    add_library(${target} INTERFACE)
    target_include_directories(${target} INTERFACE "${PROJECT_SOURCE_DIR}")
    lanedash_whole_archive(deps ${L_DEPS})
    target_link_libraries(${target} INTERFACE ${deps})
    return()
  endif()
  add_library(${target} STATIC ${sources})
  target_include_directories(${target} PUBLIC "${PROJECT_SOURCE_DIR}")
  lanedash_whole_archive(deps ${L_DEPS})
  target_link_libraries(${target} PUBLIC ${deps})
endfunction()

# lanedash_tests(<target> DIR <folder> DEPS <targets...>)
# One GoogleTest executable per layer, made of every .cpp under tests/<folder>.
function(lanedash_tests target)
  cmake_parse_arguments(T "" "DIR" "DEPS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS "${PROJECT_SOURCE_DIR}/tests/${T_DIR}/*.cpp")
  if(NOT sources)
    return()
  endif()
  add_executable(${target} ${sources})
  lanedash_whole_archive(deps ${T_DEPS})
  # The test support library goes first: it needs the engine, which then follows it once.
  target_link_libraries(${target} PRIVATE lanedash_testsupport ${deps} GTest::gmock GTest::gtest_main)
  # Rendered tests need a display; they run once more under xvfb-run (tests/CMakeLists.txt).
  # Run from the build folder the sources were compiled in: a compiler cache with a base directory
  # turns __FILE__ into a path relative to it, and the tests find their fixtures next to __FILE__.
  gtest_discover_tests(${target} DISCOVERY_TIMEOUT 60 TEST_FILTER "-Rendered*" WORKING_DIRECTORY "${CMAKE_BINARY_DIR}"
                       PROPERTIES ENVIRONMENT "LANEDASH_RESOURCES=${PROJECT_SOURCE_DIR}/resources")
endfunction()
