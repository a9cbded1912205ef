# The sheet benchmark: our files library against SDL2_image's PCX loader.
if(TARGET bench_pcx)
  pkg_check_modules(SDL2_IMAGE REQUIRED IMPORTED_TARGET SDL2_image)
  set_property(TARGET bench_pcx PROPERTY LINK_LIBRARIES bp_files PkgConfig::SDL2_IMAGE benchmark::benchmark)
  target_include_directories(bench_pcx PRIVATE ${CMAKE_SOURCE_DIR}/tests/files)
endif()
