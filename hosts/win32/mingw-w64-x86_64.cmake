# Cross-building for 64-bit Windows with Debian's MinGW-w64
# (g++-mingw-w64-x86-64): `make windows` configures hosts/win32 with it.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(DUSK_MINGW_PREFIX x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${DUSK_MINGW_PREFIX}-gcc)
set(CMAKE_CXX_COMPILER ${DUSK_MINGW_PREFIX}-g++)
set(CMAKE_RC_COMPILER ${DUSK_MINGW_PREFIX}-windres)
set(CMAKE_STRIP ${DUSK_MINGW_PREFIX}-strip)
set(CMAKE_FIND_ROOT_PATH /usr/${DUSK_MINGW_PREFIX})
# Programs of the build machine, libraries and headers of the target only.
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
