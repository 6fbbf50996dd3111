# The picture files' names, read from the header the game reads them from
# (game/picture_files.h), so that the build encodes, installs and packs
# exactly the files the game opens. Sets DUSK_PICTURES: the names without
# ".gfx", in the game's order (sword, shield, magic).
get_filename_component(picture_files_header ${CMAKE_CURRENT_LIST_DIR}/../game/picture_files.h
                       REALPATH)
file(STRINGS ${picture_files_header} picture_lines
     REGEX "^inline constexpr std::string_view pic[A-Za-z]+File = \"[A-Za-z0-9_]+\\.gfx\";")
set(DUSK_PICTURES)
foreach(line ${picture_lines})
  string(REGEX REPLACE ".*= \"([A-Za-z0-9_]+)\\.gfx\";.*" "\\1" name "${line}")
  list(APPEND DUSK_PICTURES ${name})
endforeach()
list(LENGTH DUSK_PICTURES picture_count)
if(NOT picture_count EQUAL 3)
  message(FATAL_ERROR "game/picture_files.h names ${picture_count} picture files, not 3: '${DUSK_PICTURES}'")
endif()
# Reading the names again when the header changes.
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${picture_files_header})
