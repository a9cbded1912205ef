# The interface's colours under one of GIMP's palettes, in a real window on a
# virtual X display (Xvfb), driven by xdotool.
if(TARGET bitpaint)
  add_test(NAME palette_window_xvfb
           COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/system/palette_window_test.sh $<TARGET_FILE:bitpaint>
                   ${BITPAINT_RUN_DIR} ${BITPAINT_PICTURE_DIR})
  set_tests_properties(palette_window_xvfb PROPERTIES LABELS system TIMEOUT 240)
endif()
