# The preview (P) in a real window on a virtual X display (Xvfb), driven by
# xdotool: it plays in the current sprite's place, a painted cell shows with
# its next frame, P again stops it.
if(TARGET bitpaint)
  add_test(NAME preview_window_xvfb
           COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/system/preview_window_test.sh $<TARGET_FILE:bitpaint>
                   ${BITPAINT_RUN_DIR} ${BITPAINT_PICTURE_DIR})
  set_tests_properties(preview_window_xvfb PROPERTIES LABELS system TIMEOUT 240)
endif()
