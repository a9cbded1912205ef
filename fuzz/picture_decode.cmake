# The picture reader lives with the companion commands.
target_link_libraries(fuzz_picture_decode PRIVATE bp_export)
