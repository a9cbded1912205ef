# Colour cycling in a real window on a virtual X display (Xvfb), driven by
# xdotool: K turns the set's ranges on the screen, Save keeps the palette
# unrotated, K again puts the colours back.
if(TARGET bitpaint)
  add_test(NAME cycling_window_xvfb
           COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/system/cycling_window_test.sh $<TARGET_FILE:bitpaint>
                   ${BITPAINT_RUN_DIR})
  set_tests_properties(cycling_window_xvfb PROPERTIES LABELS system TIMEOUT 240)
endif()
