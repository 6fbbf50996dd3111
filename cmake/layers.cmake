# The layers of the house, the same for every program: the desktop window, the
# web page and the Windows program.
# Bottom to top:
#
#   platform/       the PC the game is written for (display, text, pixels,
#                   pictures, keyboard buffer, clock, random numbers)
#   hosts/shared/   what every host needs to show that PC: the frame
#                   painter, the picture's layout in a window, the scaler,
#                   the hero's icon, the key strings, the pads' keys and the
#                   time of day
#   hosts/window/   the desktop window host;  hosts/web/  the web page's host;
#   hosts/win32/    the Windows program's host
#   game/ explore/ battle/ screens/   the game, written in the platform's
#                   public services only
#   program/        the loop that runs the screens, and the entry points
#                   that start it on a host
#
# Each layer is a target that compiles against an include root of its own in
# the build tree: a folder holding links to exactly the folders (for the
# platform's public face, the headers) that the layer may include, spelled as
# from the repository's root ("platform/text.h", "battle/spells.h"). Anything
# else is not found, so an include across the layers' rules fails to build;
# tests/layers/ proves it. Tests, tools, benchmarks and fuzzers see the whole
# tree (dusk_whole_tree).

get_filename_component(DUSK_SOURCE_ROOT ${CMAKE_CURRENT_LIST_DIR}/.. REALPATH)

# ---- The sources of each layer: one list for every build ----
file(GLOB DUSK_PLATFORM_SOURCES CONFIGURE_DEPENDS ${DUSK_SOURCE_ROOT}/platform/*.cpp)
# The platform's operating-system parts, which each program chooses and hands
# to dusk_add_core_layers: Linux takes both; the page keeps the error lines and
# reads its picture files its own way (hosts/web/web_system.cpp); Windows has
# its own of both (hosts/win32/win32_system.cpp).
set(DUSK_PLATFORM_POSIX_SOURCE ${DUSK_SOURCE_ROOT}/platform/posix_system.cpp)
set(DUSK_PLATFORM_STANDARD_ERROR_SOURCE ${DUSK_SOURCE_ROOT}/platform/standard_error.cpp)
list(REMOVE_ITEM DUSK_PLATFORM_SOURCES ${DUSK_PLATFORM_POSIX_SOURCE}
     ${DUSK_PLATFORM_STANDARD_ERROR_SOURCE})
set(DUSK_HOST_SHARED_SOURCES ${DUSK_SOURCE_ROOT}/hosts/shared/announcer.cpp
                             ${DUSK_SOURCE_ROOT}/hosts/shared/error_sentences.cpp
                             ${DUSK_SOURCE_ROOT}/hosts/shared/frame_painter.cpp
                             ${DUSK_SOURCE_ROOT}/hosts/shared/hero_icon.cpp
                             ${DUSK_SOURCE_ROOT}/hosts/shared/key_strings.cpp
                             ${DUSK_SOURCE_ROOT}/hosts/shared/listener.cpp
                             ${DUSK_SOURCE_ROOT}/hosts/shared/listener_keys.cpp
                             ${DUSK_SOURCE_ROOT}/hosts/shared/options.cpp
                             ${DUSK_SOURCE_ROOT}/hosts/shared/pad_mapping.cpp
                             ${DUSK_SOURCE_ROOT}/hosts/shared/pad_number_entry.cpp
                             ${DUSK_SOURCE_ROOT}/hosts/shared/pad_stick.cpp
                             ${DUSK_SOURCE_ROOT}/hosts/shared/picture_layout.cpp
                             ${DUSK_SOURCE_ROOT}/hosts/shared/picture_scaler.cpp
                             ${DUSK_SOURCE_ROOT}/hosts/shared/settings.cpp
                             ${DUSK_SOURCE_ROOT}/hosts/shared/settings_text.cpp
                             ${DUSK_SOURCE_ROOT}/hosts/shared/time_of_day.cpp)
file(GLOB DUSK_GAME_SOURCES CONFIGURE_DEPENDS ${DUSK_SOURCE_ROOT}/game/*.cpp
     ${DUSK_SOURCE_ROOT}/explore/*.cpp ${DUSK_SOURCE_ROOT}/battle/*.cpp
     ${DUSK_SOURCE_ROOT}/screens/*.cpp)
set(DUSK_PROGRAM_SOURCES ${DUSK_SOURCE_ROOT}/program/run_game.cpp)
set(DUSK_GAME_FOLDERS game explore battle screens)

# The platform's public face: the services the game is written in, the
# headers of platform/ itself. What the hosts meet besides (the seam, the
# kept copy of the display, the glyphs and palette of the icon, the processor's
# features, the operating system's parts) is platform/seam/; the platform's
# own state and workings (the core, the waits' host side, the renderer, the
# flame loops, the generator's step) are platform/internal/, which no layer
# above the platform sees.
file(GLOB DUSK_PLATFORM_PUBLIC_HEADERS RELATIVE ${DUSK_SOURCE_ROOT}/platform CONFIGURE_DEPENDS
     ${DUSK_SOURCE_ROOT}/platform/*.h)

# dusk_include_root(NAME [FOLDERS folder...] [FILES file...] [PLATFORM_FACE])
# Makes include-roots/NAME in the build tree, with a link to each folder and
# file given (paths from the repository's root) and, with PLATFORM_FACE, a
# platform/ folder of the public headers alone. Sets DUSK_ROOT_<NAME>.
function(dusk_include_root name)
  cmake_parse_arguments(PARSE_ARGV 1 arg "PLATFORM_FACE" "" "FOLDERS;FILES")
  set(root ${CMAKE_BINARY_DIR}/include-roots/${name})
  file(REMOVE_RECURSE ${root})
  foreach(path ${arg_FOLDERS} ${arg_FILES})
    get_filename_component(parent ${root}/${path} DIRECTORY)
    file(MAKE_DIRECTORY ${parent})
    file(CREATE_LINK ${DUSK_SOURCE_ROOT}/${path} ${root}/${path} SYMBOLIC)
  endforeach()
  if(arg_PLATFORM_FACE)
    file(MAKE_DIRECTORY ${root}/platform)
    foreach(header ${DUSK_PLATFORM_PUBLIC_HEADERS})
      file(CREATE_LINK ${DUSK_SOURCE_ROOT}/platform/${header} ${root}/platform/${header} SYMBOLIC)
    endforeach()
  endif()
  set(DUSK_ROOT_${name} ${root} PARENT_SCOPE)
endfunction()

dusk_include_root(platform FOLDERS platform)
dusk_include_root(host_shared FOLDERS platform/seam hosts/shared PLATFORM_FACE)
dusk_include_root(window FOLDERS platform/seam hosts/shared hosts/window PLATFORM_FACE)
dusk_include_root(web FOLDERS platform/seam hosts/shared hosts/web PLATFORM_FACE)
dusk_include_root(win32 FOLDERS platform/seam hosts/shared hosts/win32 PLATFORM_FACE)
dusk_include_root(virtual FOLDERS platform/seam hosts/shared hosts/virtual PLATFORM_FACE)
dusk_include_root(game FOLDERS ${DUSK_GAME_FOLDERS} PLATFORM_FACE)
# The entry points start a host: of each, its one header that opens it.
dusk_include_root(program FOLDERS program ${DUSK_GAME_FOLDERS} PLATFORM_FACE
                  FILES hosts/window/window_host.h hosts/web/web_host.h hosts/win32/win32_host.h)

# dusk_layer(TARGET ROOT): TARGET compiles against include root ROOT alone.
function(dusk_layer target root)
  target_include_directories(${target} PRIVATE ${DUSK_ROOT_${root}})
endfunction()

# dusk_add_core_layers(GLYPHS_DIR [SOURCE...]): the layers that every build shares, as
# static libraries: dusk_platform (its glyph tables read from GLYPHS_DIR, with
# each SOURCE added: the operating-system parts the program takes),
# dusk_host_shared, dusk_game and dusk_program. Each links the layers below it.
function(dusk_add_core_layers glyphs_dir)
  add_library(dusk_platform STATIC ${DUSK_PLATFORM_SOURCES} ${ARGN})
  dusk_layer(dusk_platform platform)
  # The high-contrast colours are worked out once for each palette: small
  # rather than fast, the page carries every byte.
  set_source_files_properties(${DUSK_SOURCE_ROOT}/platform/contrast.cpp PROPERTIES
                              COMPILE_OPTIONS -Os)
  target_include_directories(dusk_platform PRIVATE ${glyphs_dir})

  add_library(dusk_host_shared STATIC ${DUSK_HOST_SHARED_SOURCES})
  dusk_layer(dusk_host_shared host_shared)
  # The scaler writes every pixel a host shows, and the painter
  # turns the frame's rows for the page: full speed in every build.
  set_source_files_properties(${DUSK_SOURCE_ROOT}/hosts/shared/picture_scaler.cpp
                              ${DUSK_SOURCE_ROOT}/hosts/shared/frame_painter.cpp PROPERTIES
                              COMPILE_OPTIONS -O3)
  target_link_libraries(dusk_host_shared PUBLIC dusk_platform)

  add_library(dusk_game STATIC ${DUSK_GAME_SOURCES})
  dusk_layer(dusk_game game)
  target_link_libraries(dusk_game PUBLIC dusk_platform)

  add_library(dusk_program STATIC ${DUSK_PROGRAM_SOURCES})
  dusk_layer(dusk_program program)
  target_link_libraries(dusk_program PUBLIC dusk_game)
endfunction()
