# The painting tools, the onion skin, the help and the window's title and
# icon in a real window on a virtual X display (Xvfb), driven by xdotool.
if(TARGET bitpaint)
  add_test(NAME tools_window_xvfb
           COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/system/tools_window_test.sh $<TARGET_FILE:bitpaint>
                   ${BITPAINT_RUN_DIR} ${BITPAINT_ICON_DIR}/64x64/apps/bitpaint.png ${BITPAINT_PICTURE_DIR})
  set_tests_properties(tools_window_xvfb PROPERTIES LABELS system TIMEOUT 240)
endif()
