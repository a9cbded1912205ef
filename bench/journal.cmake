# The journal benchmark runs the editor's command loop (bp_shell, linked by
# default) on the headless machine.
if(TARGET bench_journal)
  target_link_libraries(bench_journal PRIVATE bp_platform_headless)
endif()
