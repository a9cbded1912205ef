# The importer against Pillow's PNG reading and ImageMagick's -remap.
if(TARGET bench_import)
  set_property(TARGET bench_import PROPERTY LINK_LIBRARIES bp_export benchmark::benchmark)
  target_compile_definitions(bench_import PRIVATE BITPAINT_IMPORT_PROGRAM="$<TARGET_FILE:bitpaint-import>")
  add_dependencies(bench_import bitpaint-import)
endif()
