# The manual travels with the program in its run folder.
set(manual_in ${CMAKE_SOURCE_DIR}/data/MANUAL.DOC)
set(manual_out ${BITPAINT_RUN_DIR}/MANUAL.DOC)
add_custom_command(
  OUTPUT ${manual_out}
  COMMAND ${CMAKE_COMMAND} -E copy_if_different ${manual_in} ${manual_out}
  DEPENDS ${manual_in}
  COMMENT "Copying MANUAL.DOC")
add_custom_target(manual DEPENDS ${manual_out})
add_dependencies(bitpaint_data manual)
set_property(GLOBAL APPEND PROPERTY BITPAINT_DATA_FILES ${manual_out})
