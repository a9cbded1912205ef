# The example set is what tools/examplegen draws, and the README's pictures
# are there and still made by scripts/readme-pictures.sh.
if(TARGET bitpaint)
  add_test(NAME examples_and_readme_pictures
           COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/system/examples_test.sh $<TARGET_FILE:examplegen>
                   ${BITPAINT_RUN_DIR})
  set_tests_properties(examples_and_readme_pictures PROPERTIES LABELS system TIMEOUT 300)
endif()
