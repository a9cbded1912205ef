# The players' timing runs in the window backend.
if(TARGET bench_anim_timing)
  if(TARGET bp_platform_sdl)
    set_property(TARGET bench_anim_timing PROPERTY LINK_LIBRARIES bp_platform_sdl bp_shell)
  else()
    set_target_properties(bench_anim_timing PROPERTIES EXCLUDE_FROM_ALL TRUE)
  endif()
endif()
