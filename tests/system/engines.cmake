# bitpaint-export's JSON atlas loaded and played by the game engines that
# read it, from npm (tests/export/engines: Phaser 3, Phaser 4, PixiJS 8), in
# Debian's chromium driven by tests/web/browser's playwright-core. Not in the
# sanitizer tree: the engines see the same file there. A missing browser,
# driver or engine fails the test: scripts/install-deps.sh test brings them.
if(NOT BITPAINT_SANITIZE AND TARGET bitpaint-export)
  add_test(NAME export_engines
           COMMAND ${BITPAINT_NODE} ${CMAKE_CURRENT_SOURCE_DIR}/export/engines/engines_test.mjs
                   $<TARGET_FILE:bitpaint-export> ${CMAKE_SOURCE_DIR}/examples/HERO.PCX
                   ${CMAKE_CURRENT_BINARY_DIR}/export_engines)
  set_tests_properties(export_engines PROPERTIES LABELS system TIMEOUT 300)
endif()
