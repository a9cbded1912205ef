# The undo benchmark needs only the document's history and the sprite set.
if(TARGET bench_undo)
  set_property(TARGET bench_undo PROPERTY LINK_LIBRARIES bp_doc benchmark::benchmark)
endif()
