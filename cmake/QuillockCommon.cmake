# Shared build settings for Quillock's own code.

add_library(qk_warnings INTERFACE)
target_compile_options(qk_warnings INTERFACE -Wall -Wextra -Wformat=2 -Wundef -Werror)
# GCC 12 at -O3 reports false -Wrestrict and -Warray-bounds/-Wstringop-*
# inside libstdc++'s string and vector code (GCC bugs 105329, 107852); they
# stay warnings there instead of failing Release builds.
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
  target_compile_options(qk_warnings INTERFACE -Wno-error=restrict -Wno-error=array-bounds
    -Wno-error=stringop-overflow -Wno-error=stringop-overread)
endif()

# Hardened binaries: all symbols bound at start and the relocations read-only
# afterwards (lazy binding leaves resolver frames holding stack copies of
# what was just printed); in optimised builds checked string and memory calls
# and stack canaries.
add_link_options(-Wl,-z,now -Wl,-z,relro)
if(NOT QK_FUZZ AND NOT QK_SANITIZE)
  add_compile_options($<$<NOT:$<CONFIG:Debug>>:-U_FORTIFY_SOURCE>
                      $<$<NOT:$<CONFIG:Debug>>:-D_FORTIFY_SOURCE=2>
                      $<$<NOT:$<CONFIG:Debug>>:-fstack-protector-strong>)
endif()

if(QK_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
endif()

# A fuzzing build instruments all of the project's code for coverage, so that
# libFuzzer is guided by the paths inside the libraries, not only the harness.
if(QK_FUZZ)
  add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined)
endif()

# Adds every immediate subfolder that has a CMakeLists.txt, so that a new
# component folder needs no edit of its parent.
function(qk_add_subfolders)
  file(GLOB children LIST_DIRECTORIES true RELATIVE ${CMAKE_CURRENT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR}/*)
  list(SORT children)
  foreach(child IN LISTS children)
    if(IS_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}/${child} AND EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${child}/CMakeLists.txt)
      add_subdirectory(${child})
    endif()
  endforeach()
endfunction()

# qk_add_test(NAME name SOURCES ... LIBS ... LABELS ... [WRAPPER script] [TIMEOUT s])
# A GoogleTest executable registered as one CTest test. Labels: core (no display),
# x11 (needs the X session), browser (needs Chromium), ui (Qt widgets under X).
# Tests labelled x11/browser/ui run inside tests/harness/with-session.sh, which
# starts and stops a private X server, window manager, session bus and tray host.
function(qk_add_test)
  cmake_parse_arguments(T "" "NAME;TIMEOUT" "SOURCES;LIBS;LABELS" ${ARGN})
  add_executable(${T_NAME} ${T_SOURCES})
  target_link_libraries(${T_NAME} PRIVATE ${T_LIBS} GTest::gtest GTest::gtest_main qk_warnings)
  set(needs_session OFF)
  foreach(l IN LISTS T_LABELS)
    if(l STREQUAL "x11" OR l STREQUAL "browser" OR l STREQUAL "ui")
      set(needs_session ON)
    endif()
  endforeach()
  if(needs_session)
    add_test(NAME ${T_NAME} COMMAND ${PROJECT_SOURCE_DIR}/tests/harness/with-session.sh $<TARGET_FILE:${T_NAME}>)
  else()
    add_test(NAME ${T_NAME} COMMAND ${T_NAME})
  endif()
  if(NOT T_TIMEOUT)
    set(T_TIMEOUT 300)
  endif()
  set_tests_properties(${T_NAME} PROPERTIES LABELS "${T_LABELS}" TIMEOUT ${T_TIMEOUT}
    ENVIRONMENT "QK_BIN_DIR=${CMAKE_BINARY_DIR}/bin;QK_SOURCE_DIR=${PROJECT_SOURCE_DIR}")
endfunction()
