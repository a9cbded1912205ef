# The primitives benchmark needs only the graphics library.
if(TARGET bench_primitives)
  set_property(TARGET bench_primitives PROPERTY LINK_LIBRARIES bp_gfx benchmark::benchmark)
endif()
