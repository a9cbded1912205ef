# The settings file beside a sheet in a real window on a virtual X display
# (Xvfb), driven by xdotool: Save As writes it, Open by the name and Enter
# alone cuts the sheet as it was saved.
if(TARGET bitpaint)
  add_test(NAME settings_window_xvfb
           COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/system/settings_window_test.sh $<TARGET_FILE:bitpaint>
                   ${BITPAINT_RUN_DIR})
  set_tests_properties(settings_window_xvfb PROPERTIES LABELS system TIMEOUT 240)
endif()
