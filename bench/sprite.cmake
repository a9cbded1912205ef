# The sprite benchmark needs only the sprite library.
if(TARGET bench_sprite)
  set_property(TARGET bench_sprite PROPERTY LINK_LIBRARIES bp_sprite benchmark::benchmark)
endif()
