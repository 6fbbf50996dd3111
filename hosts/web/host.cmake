# The page's part of the native build: the page's key mapping, plain C++
# built here for its tests, and the page itself, this folder's CMakeLists.txt
# configured from here with emscripten's own toolchain into a build of its own,
# WEB_BUILD (target `web`, `make web`, not part of the default build), fed by
# this build's glyph tables, picture files and icon renderer. The paths are
# Debian's.
add_library(dusk_web_keys STATIC ${CMAKE_CURRENT_LIST_DIR}/web_keys.cpp)
dusk_layer(dusk_web_keys web)
target_link_libraries(dusk_web_keys PUBLIC dusk_host_shared)

set(WEB_BUILD ${CMAKE_BINARY_DIR}/web CACHE PATH "Where the web page is built (target web)")
set(DUSK_EMSCRIPTEN_TOOLCHAIN /usr/share/emscripten/cmake/Modules/Platform/Emscripten.cmake
    CACHE FILEPATH "emscripten's CMake toolchain file")
# emcc's JavaScript optimizer finds its modules (acorn) only through NODE_PATH.
set(DUSK_NODE_MODULES /usr/share/nodejs CACHE PATH "The Node.js modules emcc's optimizer needs")
set(DUSK_EM_SYSTEM_CACHE /usr/share/emscripten/cache CACHE PATH "emscripten's library cache as installed")
set(DUSK_EM_CACHE "" CACHE PATH
    "emscripten's library cache for the page; empty: the installed one where it is writable, else a linked copy of it in WEB_BUILD")
if(EXISTS ${DUSK_EMSCRIPTEN_TOOLCHAIN})
  set(web_default ON)
else()
  set(web_default OFF)
endif()
option(DUSK_WEB "Configure the web page's build (target web)" ${web_default})
if(DUSK_WEB)
  set(em_cache ${DUSK_EM_CACHE})
  if(NOT em_cache)
    execute_process(COMMAND test -w ${DUSK_EM_SYSTEM_CACHE} RESULT_VARIABLE not_writable)
    if(not_writable)
      # The cache must be writable: a linked copy, made once.
      set(em_cache ${WEB_BUILD}/em-cache)
      if(NOT EXISTS ${em_cache})
        file(MAKE_DIRECTORY ${em_cache})
        execute_process(COMMAND cp -rs ${DUSK_EM_SYSTEM_CACHE}/. ${em_cache}/ COMMAND_ERROR_IS_FATAL ANY)
      endif()
    else()
      set(em_cache ${DUSK_EM_SYSTEM_CACHE})
    endif()
  endif()
  include(ExternalProject)
  set(web_env ${CMAKE_COMMAND} -E env NODE_PATH=${DUSK_NODE_MODULES} EM_CACHE=${em_cache})
  ExternalProject_Add(web
    SOURCE_DIR ${CMAKE_CURRENT_LIST_DIR}
    BINARY_DIR ${WEB_BUILD}
    CONFIGURE_COMMAND ${web_env} ${CMAKE_COMMAND} -S <SOURCE_DIR> -B <BINARY_DIR> -G Ninja
                      -DCMAKE_TOOLCHAIN_FILE=${DUSK_EMSCRIPTEN_TOOLCHAIN}
                      -DDUSK_NATIVE_BUILD=${CMAKE_BINARY_DIR}
                      -DDUSK_RENDER_ICON=$<TARGET_FILE:render-icon>
    BUILD_COMMAND ${web_env} ${CMAKE_COMMAND} --build <BINARY_DIR>
    BUILD_ALWAYS ON
    INSTALL_COMMAND ""
    DEPENDS glyph-tables gfx-files
    EXCLUDE_FROM_ALL ON
    USES_TERMINAL_BUILD ON)
  # The page's icon comes from the icon renderer (packaging/, made later).
  add_dependencies(web render-icon)
endif()
