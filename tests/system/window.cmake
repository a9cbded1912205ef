# The program in a real window on a virtual X display (Xvfb), driven by
# xdotool; also started from a terminal (tmux).
if(TARGET bitpaint)
  add_test(NAME window_xvfb
           COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/system/window_test.sh $<TARGET_FILE:bitpaint> ${BITPAINT_RUN_DIR})
  set_tests_properties(window_xvfb PROPERTIES LABELS system TIMEOUT 300)
endif()
