# The window's part of the native build: the host (SDL2, with X11 and
# Wayland's client library where they are found) as the layer dusk_window,
# and the program dusk-keepers that plays in it.
file(GLOB WINDOW_SOURCES CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/*.cpp)
add_library(dusk_window STATIC ${WINDOW_SOURCES})
dusk_layer(dusk_window window)
target_link_libraries(dusk_window PUBLIC dusk_platform dusk_host_shared PkgConfig::SDL2
                                         Threads::Threads)
# The voice: the desktop's speech server through its client library
# (hosts/window/window_speech.cpp).
pkg_check_modules(SPEECHD REQUIRED IMPORTED_TARGET speech-dispatcher)
target_link_libraries(dusk_window PRIVATE PkgConfig::SPEECHD)
# X11 itself only to ask the server what it offers and how large the window
# really is (hosts/window/window_x11.cpp); the window library loads the same
# library anyway. Without it the game runs on what the window library says.
find_package(X11)
if(X11_FOUND)
  target_compile_definitions(dusk_window PRIVATE DUSK_WITH_X11=1)
  target_link_libraries(dusk_window PRIVATE X11::X11)
else()
  message(STATUS "X11 not found: the window host asks the window library only")
endif()
# Wayland's client library only to ask whether the connection to the
# compositor has failed (hosts/window/window_wayland.cpp); the window library
# loads the same library anyway.
pkg_check_modules(WAYLAND_CLIENT IMPORTED_TARGET wayland-client)
if(WAYLAND_CLIENT_FOUND)
  target_compile_definitions(dusk_window PRIVATE DUSK_WITH_WAYLAND=1)
  target_link_libraries(dusk_window PRIVATE PkgConfig::WAYLAND_CLIENT)
else()
  message(STATUS "wayland-client not found: a lost compositor looks like a quit")
endif()
add_executable(dusk-keepers program/window_main.cpp)
dusk_layer(dusk-keepers program)
target_link_libraries(dusk-keepers PRIVATE dusk_program dusk_window)
set_target_properties(dusk-keepers PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR})
