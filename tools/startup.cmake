# MELBAX.DAT and VORLUNE.DAT, the sheets of the start-up animations, drawn by
# startupgen into the run folder with the check value the program expects.
add_executable(startupgen ${CMAKE_CURRENT_SOURCE_DIR}/startupgen.cpp)
target_link_libraries(startupgen PRIVATE bp_anim)
set(startup_files ${BITPAINT_RUN_DIR}/MELBAX.DAT ${BITPAINT_RUN_DIR}/VORLUNE.DAT)
add_custom_command(
  OUTPUT ${startup_files}
  COMMAND startupgen ${BITPAINT_RUN_DIR}
  DEPENDS startupgen
  COMMENT "Generating MELBAX.DAT and VORLUNE.DAT")
add_custom_target(startup_files DEPENDS ${startup_files})
add_dependencies(bitpaint_data startup_files)
set_property(GLOBAL APPEND PROPERTY BITPAINT_DATA_FILES ${startup_files})
