# Quick Animate in a real window on a virtual X display (Xvfb), driven by
# xdotool: two painted sprites play in the middle, Esc puts the screen back.
if(TARGET bitpaint)
  add_test(NAME animation_xvfb
           COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/system/animation_test.sh $<TARGET_FILE:bitpaint>
                   ${BITPAINT_RUN_DIR} ${BITPAINT_PICTURE_DIR})
  set_tests_properties(animation_xvfb PROPERTIES LABELS system TIMEOUT 240)
endif()
