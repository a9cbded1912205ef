# The browser edition in real browsers: the site built with emscripten into
# web/ of this tree (scripts/web.sh), then Debian's chromium driven by
# playwright-core and Debian's Firefox ESR driven by puppeteer-core
# (tests/web/browser). Not in the sanitizer tree: the site is built apart from
# it and would be tested twice. A missing emscripten, browser or driver fails
# the tests: scripts/install-deps.sh test brings them.
if(NOT BITPAINT_SANITIZE)
  set(web_tree ${CMAKE_BINARY_DIR}/web)
  set(web_tests ${CMAKE_CURRENT_SOURCE_DIR}/web/browser)
  add_test(NAME web_site_build
           COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/system/web_site_build.sh ${CMAKE_SOURCE_DIR} ${web_tree})
  set_tests_properties(web_site_build PROPERTIES LABELS system TIMEOUT 900 FIXTURES_SETUP web_site)
  find_program(BITPAINT_PYTHON python3 PATHS /usr/bin NO_DEFAULT_PATH)
  add_test(NAME web_browser
           COMMAND ${BITPAINT_NODE} ${web_tests}/browser_test.mjs ${web_tree}/site
                   $<TARGET_FILE:web_reference_session> ${CMAKE_CURRENT_BINARY_DIR}/web_browser
                   ${BITPAINT_PICTURE_DIR} ${BITPAINT_PYTHON}
                   ${BITPAINT_ICON_DIR}/${BITPAINT_FAVICON_SIZE}x${BITPAINT_FAVICON_SIZE}/apps/bitpaint.png)
  set_tests_properties(web_browser PROPERTIES LABELS system TIMEOUT 300 FIXTURES_REQUIRED web_site)
  add_test(NAME web_firefox
           COMMAND ${BITPAINT_NODE} ${web_tests}/firefox_test.mjs ${web_tree}/site
                   $<TARGET_FILE:web_reference_session> ${CMAKE_CURRENT_BINARY_DIR}/web_firefox
                   ${BITPAINT_PICTURE_DIR} ${BITPAINT_PYTHON})
  set_tests_properties(web_firefox PROPERTIES LABELS system TIMEOUT 300 FIXTURES_REQUIRED web_site)
  # Tabs of one browser sharing the storage; the browser killed and started
  # again on its profile; a sheet's settings file downloaded and uploaded; the
  # tools and mirror drawing with the tab's title; the preview (P) playing in
  # the sprite list; the onion skin (O, Shift+O) of both neighbours at once.
  foreach(name tabs kill settings tools preview onion)
    add_test(NAME web_${name}
             COMMAND ${BITPAINT_NODE} ${web_tests}/${name}_test.mjs ${web_tree}/site
                     $<TARGET_FILE:web_reference_session> ${CMAKE_CURRENT_BINARY_DIR}/web_${name})
    set_tests_properties(web_${name} PROPERTIES LABELS system TIMEOUT 300 FIXTURES_REQUIRED web_site)
  endforeach()
  # Colour cycling with each of the page's drawings, WebGL and the 2D canvas.
  add_test(NAME web_cycling
           COMMAND ${BITPAINT_NODE} ${web_tests}/cycling_test.mjs ${web_tree}/site
                   $<TARGET_FILE:web_reference_session> ${CMAKE_CURRENT_BINARY_DIR}/web_cycling ${BITPAINT_PICTURE_DIR})
  set_tests_properties(web_cycling PROPERTIES LABELS system TIMEOUT 300 FIXTURES_REQUIRED web_site)
  # Phones and tablets in Chromium's device emulation, touch only.
  add_test(NAME web_touch
           COMMAND ${BITPAINT_NODE} ${web_tests}/touch_test.mjs ${web_tree}/site
                   $<TARGET_FILE:web_reference_session> ${CMAKE_CURRENT_BINARY_DIR}/web_touch ${BITPAINT_PICTURE_DIR})
  set_tests_properties(web_touch PROPERTIES LABELS system TIMEOUT 300 FIXTURES_REQUIRED web_site)
  # The side page's export and import beside the desktop commands.
  add_test(NAME web_exchange
           COMMAND ${BITPAINT_NODE} ${web_tests}/exchange_test.mjs ${web_tree}/site
                   $<TARGET_FILE:bitpaint-export> $<TARGET_FILE:bitpaint-import> ${CMAKE_SOURCE_DIR}/examples/HERO.PCX
                   ${CMAKE_CURRENT_BINARY_DIR}/web_exchange ${BITPAINT_PYTHON})
  set_tests_properties(web_exchange PROPERTIES LABELS system TIMEOUT 300 FIXTURES_REQUIRED web_site)
  # Offline and installable: the manifest, the service worker's cache, a
  # reload with the server gone, a new build taking over.
  add_test(NAME web_offline
           COMMAND ${BITPAINT_NODE} ${web_tests}/offline_test.mjs ${web_tree}/site
                   $<TARGET_FILE:web_reference_session> ${CMAKE_CURRENT_BINARY_DIR}/web_offline
                   ${CMAKE_COMMAND} ${CMAKE_SOURCE_DIR}/src/platform/web)
  set_tests_properties(web_offline PROPERTIES LABELS system TIMEOUT 300 FIXTURES_REQUIRED web_site)
  add_test(NAME web_random COMMAND ${BITPAINT_NODE} ${web_tests}/random_test.mjs ${web_tree}/site "" 40)
  set_tests_properties(web_random PROPERTIES LABELS system TIMEOUT 300 FIXTURES_REQUIRED web_site)
endif()
