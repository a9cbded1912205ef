# The monkey: random mouse and keys, close requests and SIGTERM in the real
# window for a bounded time (BITPAINT_MONKEY_SECONDS, 45 by default; run the
# script by hand for a longer run, the timeout here allows some minutes).
if(TARGET bitpaint)
  add_test(NAME monkey_xvfb
           COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/system/monkey_test.sh $<TARGET_FILE:bitpaint> ${BITPAINT_RUN_DIR})
  set_tests_properties(monkey_xvfb PROPERTIES LABELS system TIMEOUT 600)
endif()
