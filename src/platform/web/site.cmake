# The browser edition: the program built to WebAssembly with the web machine,
# and the static site around it in site/ of the build tree: index.html, the
# page's script, style and favicon.png, the web app's manifest and icons,
# bitpaint.js, bitpaint.wasm and bitpaint.data (the data files the first
# visit puts into the work folder), and the service worker that keeps them
# all for visits without the network.
set(BITPAINT_SITE_DIR ${CMAKE_BINARY_DIR}/site)
file(MAKE_DIRECTORY ${BITPAINT_SITE_DIR})
set(web_dir ${CMAKE_SOURCE_DIR}/src/platform/web)

add_executable(bitpaint ${web_dir}/main.cpp ${web_dir}/WebMachine.cpp ${web_dir}/BrowserPng.cpp
               ${web_dir}/BrowserPictures.cpp ${web_dir}/PageExchange.cpp)
target_link_libraries(bitpaint PRIVATE bp_platform_web bp_shell bp_export)
add_dependencies(bitpaint bitpaint_data)
set_target_properties(bitpaint PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${BITPAINT_SITE_DIR} SUFFIX .js)
target_link_options(bitpaint PRIVATE
  # The program's blocking polls and waits return to the browser.
  -sASYNCIFY
  -sALLOW_MEMORY_GROWTH=1
  -sENVIRONMENT=web
  # The side page's export and import (PageExchange.cpp), called by its script.
  -sEXPORTED_FUNCTIONS=_main,_malloc,_free,_bitpaint_export,_bitpaint_import
  -sEXPORTED_RUNTIME_METHODS=UTF8ToString,stringToUTF8,lengthBytesUTF8
  # The work folder in the browser's storage (IndexedDB).
  -lidbfs.js
  -sFORCE_FILESYSTEM=1
  --pre-js ${web_dir}/site/storage.js
  --preload-file ${BITPAINT_RUN_DIR}@/data)
set_property(TARGET bitpaint APPEND PROPERTY LINK_DEPENDS ${web_dir}/site/storage.js)

set(site_pages)
foreach(page index.html page.js picture.js page.css exchange.js manifest.webmanifest)
  add_custom_command(
    OUTPUT ${BITPAINT_SITE_DIR}/${page}
    COMMAND ${CMAKE_COMMAND} -E copy_if_different ${web_dir}/site/${page} ${BITPAINT_SITE_DIR}/${page}
    DEPENDS ${web_dir}/site/${page}
    COMMENT "Copying the page's ${page}")
  list(APPEND site_pages ${BITPAINT_SITE_DIR}/${page})
endforeach()
# The tab's icon: the program's icon, drawn from the same drawing and palette
# as the desktop window's (tools/icon.cmake).
set(favicon ${BITPAINT_ICON_DIR}/${BITPAINT_FAVICON_SIZE}x${BITPAINT_FAVICON_SIZE}/apps/bitpaint.png)
add_custom_command(
  OUTPUT ${BITPAINT_SITE_DIR}/favicon.png
  COMMAND ${CMAKE_COMMAND} -E copy_if_different ${favicon} ${BITPAINT_SITE_DIR}/favicon.png
  DEPENDS ${favicon} icon
  COMMENT "Copying the page's favicon.png")
list(APPEND site_pages ${BITPAINT_SITE_DIR}/favicon.png)
# The web app's icons (the manifest names them), plain and maskable.
foreach(size IN LISTS BITPAINT_APP_ICON_SIZES)
  foreach(kind plain maskable)
    if(kind STREQUAL plain)
      set(drawn ${BITPAINT_ICON_DIR}/${size}x${size}/apps/bitpaint.png)
      set(icon icon-${size}.png)
    else()
      set(drawn ${BITPAINT_ICON_DIR}/${size}x${size}/apps/bitpaint-maskable.png)
      set(icon icon-maskable-${size}.png)
    endif()
    add_custom_command(
      OUTPUT ${BITPAINT_SITE_DIR}/${icon}
      COMMAND ${CMAKE_COMMAND} -E copy_if_different ${drawn} ${BITPAINT_SITE_DIR}/${icon}
      DEPENDS ${drawn} icon
      COMMENT "Copying the page's ${icon}")
    list(APPEND site_pages ${BITPAINT_SITE_DIR}/${icon})
  endforeach()
endforeach()
add_custom_target(site_pages ALL DEPENDS ${site_pages})

# The service worker, written with the digests of every file above and of
# the program's three, whenever one of them changed.
set(site_files)
foreach(page IN LISTS site_pages)
  get_filename_component(name ${page} NAME)
  list(APPEND site_files ${name})
endforeach()
list(APPEND site_files bitpaint.js bitpaint.wasm bitpaint.data)
list(JOIN site_files "," site_file_names)
add_custom_command(
  OUTPUT ${BITPAINT_SITE_DIR}/service-worker.js
  COMMAND ${CMAKE_COMMAND} -DSITE=${BITPAINT_SITE_DIR} -DTEMPLATE=${web_dir}/site/service-worker.js
          -DFILES=${site_file_names} -P ${web_dir}/worker.cmake
  DEPENDS ${site_pages} bitpaint ${web_dir}/site/service-worker.js ${web_dir}/worker.cmake
  COMMENT "Writing the site's service worker")
add_custom_target(site_worker ALL DEPENDS ${BITPAINT_SITE_DIR}/service-worker.js)
