# Every test can be picked by its name with ctest -R: names hold letters,
# digits, underscores, dots and slashes only, and parameterised cases are named
# after what they try, not numbered.
add_test(NAME test_names_are_readable
         COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/system/test_names_test.sh ${CMAKE_CTEST_COMMAND} ${CMAKE_BINARY_DIR})
set_tests_properties(test_names_are_readable PROPERTIES LABELS system TIMEOUT 60)
