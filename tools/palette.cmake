# DEFAULT.PAL, the palette of new sheets, generated into the run folder.
add_executable(palgen ${CMAKE_CURRENT_SOURCE_DIR}/palgen.cpp)
set(default_palette ${BITPAINT_RUN_DIR}/DEFAULT.PAL)
add_custom_command(
  OUTPUT ${default_palette}
  COMMAND palgen ${default_palette}
  DEPENDS palgen
  COMMENT "Generating DEFAULT.PAL")
add_custom_target(default_palette DEPENDS ${default_palette})
add_dependencies(bitpaint_data default_palette)
set_property(GLOBAL APPEND PROPERTY BITPAINT_DATA_FILES ${default_palette})
