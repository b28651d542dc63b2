# The Windows build: the game with its Win32 front end as one static zorkun50.exe that needs
# only the system's own DLLs, and the headless tests, run under wine when cross-built.
add_link_options(-static -static-libgcc -static-libstdc++)
add_compile_definitions(UNICODE _UNICODE NOMINMAX WIN32_LEAN_AND_MEAN _WIN32_WINNT=0x0A00 WINVER=0x0A00)
enable_language(RC)
set(CMAKE_RC_FLAGS "${CMAKE_RC_FLAGS} -c 65001")

add_subdirectory(toolkit/win32)

if(ZORKUN_TESTS)
  # GoogleTest from its sources, built with this compiler (Debian's package `googletest`).
  set(ZORKUN_GTEST_SOURCE /usr/src/googletest CACHE PATH "GoogleTest's source tree")
  set(gtest_force_shared_crt ON CACHE BOOL "" FORCE)
  set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
  add_subdirectory(${ZORKUN_GTEST_SOURCE} googletest EXCLUDE_FROM_ALL SYSTEM)
  add_subdirectory(tests/windows)
endif()

# The yardstick for start-up under wine (bench/windows).
add_executable(bare_window WIN32 bench/bare_window_win32.cpp)
target_link_options(bare_window PRIVATE -municode)
set_target_properties(bare_window PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR})
