# The Windows program's part of the native build: this folder's CMakeLists.txt
# configured with the MinGW-w64 toolchain file into a build of its own,
# WINDOWS_BUILD (target `windows`, `make windows`, not part of the default
# build), fed by this build's glyph tables, picture files and icon renderer,
# which run on the build machine. Beside it, the Windows host's plain C++
# parts (keys, paths, file errors, when the pads are read, the voice's text), built here for their unit tests.
add_library(dusk_win32_portable STATIC ${CMAKE_CURRENT_LIST_DIR}/win32_keys.cpp
                                       ${CMAKE_CURRENT_LIST_DIR}/win32_paths.cpp
                                       ${CMAKE_CURRENT_LIST_DIR}/win32_file_errors.cpp
                                       ${CMAKE_CURRENT_LIST_DIR}/win32_pad_polling.cpp
                                       ${CMAKE_CURRENT_LIST_DIR}/win32_utterance.cpp)
dusk_layer(dusk_win32_portable win32)
target_link_libraries(dusk_win32_portable PUBLIC dusk_host_shared)

set(WINDOWS_BUILD ${CMAKE_BINARY_DIR}/windows CACHE PATH
    "Where the Windows program is built (target windows)")
# The zip for Windows players, named after the release; the tests take it.
set(DUSK_WINDOWS_RELEASE dusk-keepers-${PROJECT_VERSION}-windows-x64)
set(WINDOWS_ZIP ${WINDOWS_BUILD}/${DUSK_WINDOWS_RELEASE}.zip)
set(DUSK_MINGW_TOOLCHAIN ${CMAKE_CURRENT_LIST_DIR}/mingw-w64-x86_64.cmake)
find_program(DUSK_MINGW_CXX x86_64-w64-mingw32-g++)
if(DUSK_MINGW_CXX)
  set(windows_default ON)
else()
  set(windows_default OFF)
endif()
option(DUSK_WINDOWS "Configure the Windows program's build (target windows)" ${windows_default})
if(DUSK_WINDOWS)
  include(ExternalProject)
  ExternalProject_Add(windows
    SOURCE_DIR ${CMAKE_CURRENT_LIST_DIR}
    BINARY_DIR ${WINDOWS_BUILD}
    CONFIGURE_COMMAND ${CMAKE_COMMAND} -S <SOURCE_DIR> -B <BINARY_DIR> -G Ninja
                      -DCMAKE_TOOLCHAIN_FILE=${DUSK_MINGW_TOOLCHAIN}
                      -DDUSK_NATIVE_BUILD=${CMAKE_BINARY_DIR}
                      -DDUSK_RENDER_ICON=$<TARGET_FILE:render-icon>
                      -DDUSK_VERSION=${PROJECT_VERSION} -DDUSK_RELEASE=${DUSK_WINDOWS_RELEASE}
    BUILD_COMMAND ${CMAKE_COMMAND} --build <BINARY_DIR>
    BUILD_ALWAYS ON
    INSTALL_COMMAND ""
    DEPENDS glyph-tables gfx-files
    EXCLUDE_FROM_ALL ON
    USES_TERMINAL_BUILD ON)
  # The icon comes from the icon renderer (packaging/, made later).
  add_dependencies(windows render-icon)
endif()
