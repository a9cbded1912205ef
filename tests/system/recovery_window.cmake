# Recovery in a real window on a virtual X display (Xvfb), driven by xdotool:
# paint, kill the program with SIGKILL, start it again, Yes to "Recover
# unsaved work?", save; the saved sheet holds what was painted. Again with a
# drag killed before its release, mirrored, and a selection's move killed.
if(TARGET bitpaint)
  add_test(NAME recovery_window_xvfb
           COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/system/recovery_window_test.sh $<TARGET_FILE:bitpaint>
                   ${BITPAINT_RUN_DIR} ${BITPAINT_PICTURE_DIR})
  set_tests_properties(recovery_window_xvfb PROPERTIES LABELS system TIMEOUT 240)
  # A drag killed while it goes on: the stroke so far comes back.
  add_test(NAME recovery_drag_xvfb
           COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/system/recovery_window_test.sh $<TARGET_FILE:bitpaint>
                   ${BITPAINT_RUN_DIR} "${BITPAINT_PICTURE_DIR}" drag)
  set_tests_properties(recovery_drag_xvfb PROPERTIES LABELS system TIMEOUT 240)
  # The same drag mirrored, and a selection's move killed while it goes on.
  foreach(mode mirror move)
    add_test(NAME recovery_${mode}_xvfb
             COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/system/recovery_window_test.sh $<TARGET_FILE:bitpaint>
                     ${BITPAINT_RUN_DIR} "${BITPAINT_PICTURE_DIR}" ${mode})
    set_tests_properties(recovery_${mode}_xvfb PROPERTIES LABELS system TIMEOUT 240)
  endforeach()
endif()
