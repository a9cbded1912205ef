# Edit Color in a real window on a virtual X display (Xvfb), driven by xdotool.
if(TARGET bitpaint)
  add_test(NAME colour_window_xvfb
           COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/system/colour_window_test.sh $<TARGET_FILE:bitpaint>
                   ${BITPAINT_RUN_DIR})
  set_tests_properties(colour_window_xvfb PROPERTIES LABELS system TIMEOUT 300)
endif()
