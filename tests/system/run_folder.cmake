# The program as the build leaves it: build/run/bitpaint started from another
# folder with a fresh home, and scripts/run.sh's arguments, on a virtual X
# display.
if(TARGET bitpaint)
  add_test(NAME run_folder_xvfb
           COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/system/run_folder_test.sh ${CMAKE_SOURCE_DIR} ${BITPAINT_RUN_DIR})
  set_tests_properties(run_folder_xvfb PROPERTIES LABELS system TIMEOUT 300)
endif()
