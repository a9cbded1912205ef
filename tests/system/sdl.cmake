# Unit tests of the window backend's pure parts (key codes, pointer driver,
# picture layout, terminal output): they need no display.
if(TARGET bp_platform_sdl)
  file(GLOB sdl_test_sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/sdl/*.cpp)
  if(sdl_test_sources)
    add_executable(test_sdl ${sdl_test_sources})
    target_link_libraries(test_sdl PRIVATE bp_test_support bp_platform_sdl GTest::gtest_main)
    add_dependencies(test_sdl bitpaint_data)
    gtest_discover_tests(test_sdl WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR} NO_PRETTY_VALUES
                         PROPERTIES LABELS sdl DISCOVERY_TIMEOUT 60)
  endif()
endif()
