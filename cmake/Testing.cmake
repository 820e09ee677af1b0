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
