# The program as the only client of an X server that resets when its last
# client leaves, started again and again on a busy machine.
if(TARGET bitpaint)
  add_test(NAME only_client_xvfb
           COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/system/only_client_test.sh $<TARGET_FILE:bitpaint> ${BITPAINT_RUN_DIR})
  set_tests_properties(only_client_xvfb PROPERTIES LABELS system TIMEOUT 300)
endif()
