# Settings shared by every target of the project.

# Warnings and Qt strictness for one of our own targets.
function(korva_target_settings target)
  target_compile_options(${target} PRIVATE
    -Wall -Wextra -Wpedantic -Wshadow -Wconversion
    -Wnon-virtual-dtor -Woverloaded-virtual)
  if(KORVA_WARNINGS_AS_ERRORS)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
  target_compile_definitions(${target} PRIVATE
    QT_NO_CAST_FROM_ASCII QT_NO_KEYWORDS QT_NO_FOREACH QT_USE_QSTRINGBUILDER
    QT_NO_NARROWING_CONVERSIONS_IN_CONNECT)
endfunction()

# Adds the listed folders in order. A folder that is missing or holds no CMakeLists.txt is a
# configuration error: a layer that silently drops out of the build would take its tests with it.
function(korva_add_subdirectories)
  foreach(dir IN LISTS ARGN)
    if(NOT EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/CMakeLists.txt)
      message(FATAL_ERROR "${CMAKE_CURRENT_SOURCE_DIR}/${dir} has no CMakeLists.txt")
    endif()
    add_subdirectory(${dir})
  endforeach()
endfunction()

# One GoogleTest program, its cases registered with CTest one by one; a case that calls
# GTEST_SKIP shows as skipped, never as passed. RUN_SERIAL: its cases run while no other test
# runs (they restart the shared test server, say); they also carry the label "serial", so that
# scripts/test runs them apart, after the parallel run.
function(korva_add_test name)
  cmake_parse_arguments(ARG "RUN_SERIAL" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  korva_target_settings(${name})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gtest GTest::gtest_main)
  set(serial_properties "")
  if(ARG_RUN_SERIAL)
    set(serial_properties RUN_SERIAL TRUE LABELS serial)
  endif()
  gtest_discover_tests(${name}
    DISCOVERY_TIMEOUT 60
    PROPERTIES SKIP_REGULAR_EXPRESSION "\\[  SKIPPED \\]"
               ${serial_properties}
               # One value each: gtest_discover_tests splits a list at its semicolons, which
               # would shift every property after it.
               ENVIRONMENT QT_QPA_PLATFORM=offscreen
               ENVIRONMENT_MODIFICATION LC_ALL=set:C.UTF-8)
endfunction()
