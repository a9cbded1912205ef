# The start-up pace measurement needs the window backend.
if(TARGET bench_startup_pace)
  if(TARGET bp_platform_sdl)
    set_property(TARGET bench_startup_pace PROPERTY LINK_LIBRARIES bp_platform_sdl bp_shell)
    add_dependencies(bench_startup_pace bitpaint_data)
  else()
    set_target_properties(bench_startup_pace PROPERTIES EXCLUDE_FROM_ALL TRUE)
  endif()
endif()
