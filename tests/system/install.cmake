# The program installed with `cmake --install` into a temporary prefix: the
# tree, the desktop entry, icons and manual page, and the installed program
# started from another folder with a fresh home, on a virtual X display.
if(TARGET bitpaint)
  add_test(NAME install_xvfb
           COMMAND ${CMAKE_COMMAND} -E env CMAKE=${CMAKE_COMMAND}
                   bash ${CMAKE_CURRENT_SOURCE_DIR}/system/install_test.sh ${CMAKE_BINARY_DIR} ${BITPAINT_RUN_DIR})
  set_tests_properties(install_xvfb PROPERTIES LABELS system TIMEOUT 300)
endif()
