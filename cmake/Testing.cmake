# GoogleTest from Debian's source package, built for the target at hand, and
# soundboard_add_test(), which every test folder uses.
include(CTest)
if(NOT SOUNDBOARD_FUZZ)
  set(gtest_force_shared_crt ON CACHE BOOL "" FORCE)
  set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
  set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
  add_subdirectory(/usr/src/googletest ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL SYSTEM)
endif()

# soundboard_add_test(NAME SOURCES a.cpp ... LIBS lib ... [LABELS l ...] [TIMEOUT s]
#                     [RESOURCE_LOCK sound|display ...])
# One executable, one ctest entry; on the Windows build ctest runs it under Wine.
# RESOURCE_LOCK names what the test shares with others and must have to
# itself: "sound" (it records the null sink's monitor, so no other sound may
# play meanwhile) and "display" (it clicks, types or reads pixels on the X
# display), so that ctest -j never runs two such tests at once.
function(soundboard_add_test name)
  cmake_parse_arguments(T "" "TIMEOUT" "SOURCES;LIBS;LABELS;RESOURCE_LOCK" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gtest_main)
  add_test(NAME ${name} COMMAND ${name})
  if(NOT T_TIMEOUT)
    set(T_TIMEOUT 300)
  endif()
  set_tests_properties(${name} PROPERTIES TIMEOUT ${T_TIMEOUT} LABELS "${T_LABELS}"
    ENVIRONMENT SOUNDBOARD_ISOLATED=1)
  if(T_RESOURCE_LOCK)
    set_tests_properties(${name} PROPERTIES RESOURCE_LOCK "${T_RESOURCE_LOCK}")
  endif()
endfunction()

# The code pages of the systems the program is also tested under, each with
# the locale that gives it under Wine (scripts/winenv.sh: SOUNDBOARD_LOCALE;
# the system code page follows the locale there). 936, the code page of a
# Chinese system, is the one every test runs under.
set(SOUNDBOARD_OTHER_CODE_PAGES "1252=en_US.UTF-8" "65001=hi_IN.UTF-8")

# soundboard_add_code_page_runs(NAME FILTER gtest-filter)
# Runs the test NAME again, its cases that FILTER names, under each of the
# other code pages: NAME_cp1252, NAME_cp65001.
function(soundboard_add_code_page_runs name)
  cmake_parse_arguments(T "" "FILTER" "" ${ARGN})
  if(NOT SOUNDBOARD_WINDOWS)
    return()
  endif()
  get_test_property(${name} TIMEOUT timeout)
  get_test_property(${name} RESOURCE_LOCK locks)
  foreach(entry ${SOUNDBOARD_OTHER_CODE_PAGES})
    string(REPLACE "=" ";" pair ${entry})
    list(GET pair 0 code_page)
    list(GET pair 1 locale)
    add_test(NAME ${name}_cp${code_page} COMMAND ${name} --gtest_filter=${T_FILTER})
    set_tests_properties(${name}_cp${code_page} PROPERTIES TIMEOUT ${timeout} LABELS code_page
      ENVIRONMENT "SOUNDBOARD_ISOLATED=1;SOUNDBOARD_LOCALE=${locale};SOUNDBOARD_CODE_PAGE=${code_page}")
    if(locks)
      set_tests_properties(${name}_cp${code_page} PROPERTIES RESOURCE_LOCK "${locks}")
    endif()
  endforeach()
endfunction()
