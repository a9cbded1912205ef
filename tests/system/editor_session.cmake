# An editing session in a real window on a virtual X display (Xvfb), driven
# by xdotool: pick a colour, paint with clicks and a drag, Save As through the
# menu, one more cell saved with Ctrl+S, Exit; the saved sheet and a screenshot
# are read back with Pillow.
if(TARGET bitpaint)
  add_test(NAME editor_session_xvfb
           COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/system/editor_session_test.sh $<TARGET_FILE:bitpaint>
                   ${BITPAINT_RUN_DIR} ${BITPAINT_PICTURE_DIR})
  set_tests_properties(editor_session_xvfb PROPERTIES LABELS system TIMEOUT 240)
endif()
