# The widget benchmark needs the toolkit and the headless machine only.
if(TARGET bench_widgets)
  set_property(TARGET bench_widgets PROPERTY LINK_LIBRARIES bp_ui bp_platform_headless benchmark::benchmark)
endif()
