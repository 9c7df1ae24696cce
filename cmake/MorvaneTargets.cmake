# Shared helpers for the per-folder CMake files. Each library globs its own
# folder, so adding a source file never means editing a shared list.

add_library(WARNINGS INTERFACE)
target_compile_options(WARNINGS INTERFACE -Wall -Wextra -Wconversion)
if(MORVANE_WERROR)
  target_compile_options(WARNINGS INTERFACE -Werror)
endif()

# Stricter still, and errors in every build, for the Qt-free code that reads
# untrusted files and the tool that runs it: a shadowed name, a C cast or a
# silent sign change is where a bounds check goes wrong.
add_library(STRICT_WARNINGS INTERFACE)
target_compile_options(STRICT_WARNINGS INTERFACE
  -Werror=shadow -Werror=old-style-cast -Werror=sign-conversion
  -Werror=non-virtual-dtor -Werror=overloaded-virtual)

# morvane_precompile(<target> <header> [ON]): with MORVANE_PCH (or ON), the
# target's files start from <header> of cmake/precompiled, parsed once.
function(morvane_precompile target header)
  if(MORVANE_PCH OR "${ARGV2}")
    target_precompile_headers(${target} PRIVATE ${PROJECT_SOURCE_DIR}/cmake/precompiled/${header})
    # Without the header's time inside, a compiler cache may hand the
    # precompiled header over after a checkout touched the header.
    target_compile_options(${target} PRIVATE
      "$<$<CXX_COMPILER_ID:Clang>:SHELL:-Xclang -fno-pch-timestamp>")
  endif()
endfunction()

# Every test executable, for a build that needs the tests and nothing else
# (the sanitizer trees).
add_custom_target(morvane_tests)

# morvane_library(<target> [DEPS <targets>...])
# A static library from every .cpp/.h directly in the current folder.
function(morvane_library target)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS
       ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h
       ${CMAKE_CURRENT_SOURCE_DIR}/*.qrc)
  list(FILTER sources INCLUDE REGEX "\\.(cpp|qrc)$")
  if(NOT sources)
    # Nothing to compile yet: keep the target so dependants still configure.
    add_library(${target} INTERFACE)
    target_include_directories(${target} INTERFACE ${PROJECT_SOURCE_DIR})
    target_link_libraries(${target} INTERFACE ${ARG_DEPS})
    return()
  endif()
  file(GLOB headers CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  add_library(${target} STATIC ${sources} ${headers})
  target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${target} PUBLIC ${ARG_DEPS} PRIVATE WARNINGS)
  morvane_precompile(${target} Library.h)
endfunction()

# morvane_test(<target> [DEPS <targets>...])
# One GoogleTest executable from every .cpp in the current test folder.
function(morvane_test target)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp
       ${CMAKE_CURRENT_SOURCE_DIR}/*.h ${CMAKE_CURRENT_SOURCE_DIR}/*.qrc)
  if(NOT sources)
    return()
  endif()
  add_executable(${target} ${sources})
  target_include_directories(${target} PRIVATE ${PROJECT_SOURCE_DIR} ${PROJECT_SOURCE_DIR}/tests)
  target_link_libraries(${target} PRIVATE ${ARG_DEPS} GTest::gtest GTest::gtest_main WARNINGS)
  if(MORVANE_QUICK_TESTS)
    # The test's own code unoptimised: it runs once per test run, while the
    # code under test keeps its optimisation. A precompiled header of Qt and
    # GoogleTest costs about as much as compiling three test files and some
    # 250 MB of disk in each tree, so only a suite of many files gets one.
    target_compile_options(${target} PRIVATE -O0)
    set(test_files ${sources})
    list(FILTER test_files INCLUDE REGEX "\\.cpp$")
    list(LENGTH test_files test_file_count)
    if(test_file_count GREATER_EQUAL 8)
      morvane_precompile(${target} Test.h ON)
    endif()
  else()
    morvane_precompile(${target} Test.h)
  endif()
  add_dependencies(morvane_tests ${target})
  gtest_discover_tests(${target}
    PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen"
    DISCOVERY_TIMEOUT 60)
endfunction()
