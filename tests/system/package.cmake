# The Debian package made by scripts/package.sh from a fresh copy of the
# source, and by a plain cpack in this tree: both under /usr.
if(TARGET bitpaint)
  add_test(NAME package_from_clean_tree
           COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/system/package_test.sh ${CMAKE_SOURCE_DIR} ${CMAKE_BINARY_DIR})
  set_tests_properties(package_from_clean_tree PROPERTIES LABELS system TIMEOUT 1200 SKIP_RETURN_CODE 77)
endif()
