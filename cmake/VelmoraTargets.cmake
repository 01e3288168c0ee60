# One library per source folder. Sources are found by globbing the folder and
# the sub-folders named in SUBDIRS (each folder by itself, not recursively), so
# adding a file needs no edit here; a new sub-folder is added to SUBDIRS. The
# folder and its sub-folders are the library's include folders: a file
# includes a header of any of them by its bare name.
#
#   velmora_library(<target> <folder> [SUBDIRS <names...>] [DEPS <targets...>]
#                   [SYSTEM <libs...>] [INCLUDES <folders...>])
function(velmora_library target folder)
  cmake_parse_arguments(ARG "" "" "SUBDIRS;DEPS;SYSTEM;INCLUDES" ${ARGN})
  set(dirs "${CMAKE_SOURCE_DIR}/${folder}")
  foreach(sub IN LISTS ARG_SUBDIRS)
    list(APPEND dirs "${CMAKE_SOURCE_DIR}/${folder}/${sub}")
  endforeach()
  set(sources)
  foreach(dir IN LISTS dirs)
    file(GLOB found CONFIGURE_DEPENDS "${dir}/*.cpp" "${dir}/*.c")
    list(APPEND sources ${found})
  endforeach()
  if(sources)
    add_library(${target} STATIC ${sources})
    target_include_directories(${target} PUBLIC ${dirs} ${ARG_INCLUDES})
    target_link_libraries(${target} PUBLIC ${ARG_DEPS} ${ARG_SYSTEM})
  else()
    add_library(${target} INTERFACE)
    target_include_directories(${target} INTERFACE ${dirs} ${ARG_INCLUDES})
    target_link_libraries(${target} INTERFACE ${ARG_DEPS} ${ARG_SYSTEM})
  endif()
endfunction()

# One test program per test folder, linking the library it tests. Each test
# case is registered with CTest on its own, so each runs in its own process.
#
# Tests of a library's sub-folders (SUBDIRS, mirroring the library's) belong
# to the same program.
#
#   velmora_tests(<folder-under-tests> [SUBDIRS <names...>] DEPS <targets...>)
function(velmora_tests folder)
  cmake_parse_arguments(ARG "" "" "SUBDIRS;DEPS" ${ARGN})
  set(dirs "${CMAKE_SOURCE_DIR}/tests/${folder}")
  foreach(sub IN LISTS ARG_SUBDIRS)
    list(APPEND dirs "${CMAKE_SOURCE_DIR}/tests/${folder}/${sub}")
  endforeach()
  set(sources)
  foreach(dir IN LISTS dirs)
    file(GLOB found CONFIGURE_DEPENDS "${dir}/*.cpp")
    list(APPEND sources ${found})
  endforeach()
  if(NOT sources)
    return()
  endif()
  string(REPLACE "/" "_" name "test_${folder}")
  add_executable(${name} ${sources})
  target_include_directories(${name} PRIVATE ${dirs})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} test_support test_crash_report game_hooks GTest::gtest
    GTest::gtest_main)
  # Exported names, so a crash's call stack names its functions.
  set_target_properties(${name} PROPERTIES ENABLE_EXPORTS ON)
  gtest_discover_tests(${name}
    WORKING_DIRECTORY "${CMAKE_BINARY_DIR}"
    DISCOVERY_TIMEOUT 60)
  # Headless runs; OpenAL without dither, so rendered samples are exact. Set
  # after discovery, over the list of discovered tests: a list handed through
  # the discovery's PROPERTIES loses its separators (only the first entry
  # would reach the tests).
  set(env "SDL_VIDEODRIVER=dummy;SDL_AUDIODRIVER=dummy;EGL_PLATFORM=surfaceless;LIBGL_ALWAYS_SOFTWARE=1;ASAN_OPTIONS=allocator_may_return_null=1;ALSOFT_CONF=${CMAKE_SOURCE_DIR}/tests/support/alsoft.conf")
  set(env_file "${CMAKE_CURRENT_BINARY_DIR}/${name}_environment.cmake")
  file(WRITE "${env_file}"
    "if(${name}_TESTS)\n  set_tests_properties(\${${name}_TESTS} PROPERTIES ENVIRONMENT \"${env}\")\nendif()\n")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES "${env_file}")
endfunction()
