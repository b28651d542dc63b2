# Cross-building for 64-bit Windows with Debian's mingw-w64, posix-thread variant (its
# libstdc++ has std::mutex and std::thread, which GoogleTest needs).
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(ZORKUN_MINGW x86_64-w64-mingw32)

set(CMAKE_C_COMPILER ${ZORKUN_MINGW}-gcc-posix)
set(CMAKE_CXX_COMPILER ${ZORKUN_MINGW}-g++-posix)
set(CMAKE_RC_COMPILER ${ZORKUN_MINGW}-windres)
set(CMAKE_AR ${ZORKUN_MINGW}-gcc-ar-posix CACHE FILEPATH "")
set(CMAKE_RANLIB ${ZORKUN_MINGW}-gcc-ranlib-posix CACHE FILEPATH "")

set(CMAKE_FIND_ROOT_PATH /usr/${ZORKUN_MINGW})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# Test programs run under wine, in a prefix of their own (see tests/windows/wine-run).
set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_CURRENT_LIST_DIR}/../tests/windows/wine-run)
