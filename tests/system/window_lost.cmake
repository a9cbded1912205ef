# The program's window destroyed from outside under Xvfb (xdotool windowclose).
if(TARGET bitpaint)
  add_test(NAME window_lost_xvfb
           COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/system/window_lost_test.sh $<TARGET_FILE:bitpaint> ${BITPAINT_RUN_DIR})
  set_tests_properties(window_lost_xvfb PROPERTIES LABELS system TIMEOUT 300)
endif()
