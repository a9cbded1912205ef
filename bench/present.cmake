# The presenting benchmark needs the window backend (and SDL, for the driver's name).
if(TARGET bench_present)
  if(TARGET bp_platform_sdl)
    set_property(TARGET bench_present PROPERTY LINK_LIBRARIES bp_platform_sdl benchmark::benchmark)
  else()
    set_target_properties(bench_present PROPERTIES EXCLUDE_FROM_ALL TRUE)
  endif()
endif()
