# One library per source folder. Sources are found by globbing the folder
# (not its sub-folders), so adding a file needs no edit here.
#
#   velmora_library(<target> <folder> [DEPS <targets...>] [SYSTEM <libs...>])
function(velmora_library target folder)
  cmake_parse_arguments(ARG "" "" "DEPS;SYSTEM;INCLUDES" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS
       "${CMAKE_SOURCE_DIR}/${folder}/*.cpp" "${CMAKE_SOURCE_DIR}/${folder}/*.c")
  if(sources)
    add_library(${target} STATIC ${sources})
    target_include_directories(${target} PUBLIC "${CMAKE_SOURCE_DIR}/${folder}" ${ARG_INCLUDES})
    target_link_libraries(${target} PUBLIC ${ARG_DEPS} ${ARG_SYSTEM})
  else()
    add_library(${target} INTERFACE)
    target_include_directories(${target} INTERFACE "${CMAKE_SOURCE_DIR}/${folder}" ${ARG_INCLUDES})
    target_link_libraries(${target} INTERFACE ${ARG_DEPS} ${ARG_SYSTEM})
  endif()
endfunction()

# One test program per test folder, linking the library it tests. Each test
# case is registered with CTest on its own, so each runs in its own process.
#
#   velmora_tests(<folder-under-tests> DEPS <targets...>)
function(velmora_tests folder)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/tests/${folder}/*.cpp")
  if(NOT sources)
    return()
  endif()
  string(REPLACE "/" "_" name "test_${folder}")
  add_executable(${name} ${sources})
  target_include_directories(${name} PRIVATE "${CMAKE_SOURCE_DIR}/tests/${folder}")
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} test_support game_hooks GTest::gtest GTest::gtest_main)
  gtest_discover_tests(${name}
    WORKING_DIRECTORY "${CMAKE_BINARY_DIR}"
    DISCOVERY_TIMEOUT 60)
  # Headless runs; OpenAL without dither, so rendered samples are exact. Set
  # after discovery, over the list of discovered tests: a list handed through
  # the discovery's PROPERTIES loses its separators (only the first entry
  # would reach the tests).
  set(env "SDL_VIDEODRIVER=dummy;SDL_AUDIODRIVER=dummy;EGL_PLATFORM=surfaceless;LIBGL_ALWAYS_SOFTWARE=1;ASAN_OPTIONS=alloc_dealloc_mismatch=0:allocator_may_return_null=1;ALSOFT_CONF=${CMAKE_SOURCE_DIR}/tests/support/alsoft.conf")
  set(env_file "${CMAKE_CURRENT_BINARY_DIR}/${name}_environment.cmake")
  file(WRITE "${env_file}"
    "if(${name}_TESTS)\n  set_tests_properties(\${${name}_TESTS} PROPERTIES ENVIRONMENT \"${env}\")\nendif()\n")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES "${env_file}")
endfunction()
