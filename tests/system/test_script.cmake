# scripts/test.sh's course with stubs for what it drives: its last line says
# that the whole run passed, and only when it did; a failed run ends with the
# failed tests' names and first lines; the tests run by Node.js run again with
# Debian's own.
add_test(NAME test_script_ends_with_its_verdict
         COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/system/test_script_test.sh ${CMAKE_SOURCE_DIR})
set_tests_properties(test_script_ends_with_its_verdict PROPERTIES LABELS system TIMEOUT 120)
