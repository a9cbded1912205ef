# With the tests and benchmarks off, configuring the tree asks for neither
# GoogleTest nor Google Benchmark: both are kept from being found, as on a
# machine without them. The same configure with the tests on fails, which
# shows the check can.
set(no_test_libraries -G Ninja -DBITPAINT_BENCH=OFF -DCMAKE_DISABLE_FIND_PACKAGE_GTest=ON
    -DCMAKE_DISABLE_FIND_PACKAGE_benchmark=ON)
add_test(NAME configures_without_test_libraries
         COMMAND ${CMAKE_COMMAND} --fresh -S ${CMAKE_SOURCE_DIR} -B ${CMAKE_CURRENT_BINARY_DIR}/no_test_libraries
                 -DBUILD_TESTING=OFF ${no_test_libraries})
add_test(NAME configures_without_test_libraries_fails_with_tests
         COMMAND ${CMAKE_COMMAND} --fresh -S ${CMAKE_SOURCE_DIR} -B ${CMAKE_CURRENT_BINARY_DIR}/no_test_libraries_tests
                 -DBUILD_TESTING=ON ${no_test_libraries})
set_tests_properties(configures_without_test_libraries configures_without_test_libraries_fails_with_tests
                     PROPERTIES LABELS system TIMEOUT 120)
set_tests_properties(configures_without_test_libraries_fails_with_tests PROPERTIES PASS_REGULAR_EXPRESSION
                     "find_package for module GTest called with REQUIRED, but[ \n]+CMAKE_DISABLE_FIND_PACKAGE_GTest")
