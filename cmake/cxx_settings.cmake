# The C++ settings of every build (the program's, the page's, the Windows
# program's): C++20 without extensions and every warning, with the build type
# each build takes when none is asked for.
#   dusk_cxx_settings(DEFAULT_BUILD_TYPE)
macro(dusk_cxx_settings default_build_type)
  set(CMAKE_CXX_STANDARD 20)
  set(CMAKE_CXX_STANDARD_REQUIRED ON)
  set(CMAKE_CXX_EXTENSIONS OFF)
  if(NOT CMAKE_BUILD_TYPE)
    set(CMAKE_BUILD_TYPE ${default_build_type})
  endif()
  add_compile_options(-Wall -Wextra)
endmacro()
