# The program's icon at the usual desktop sizes, drawn from
# data/bitpaint-icon.txt in the colours of DEFAULT.PAL; in the browser edition
# only the size of the site's favicon (src/platform/web/site.cmake), written
# without a PNG library.
add_executable(icongen ${CMAKE_CURRENT_SOURCE_DIR}/icongen.cpp)
target_link_libraries(icongen PRIVATE bp_platform)
set(icon_sizes ${BITPAINT_ICON_SIZES})
if(BITPAINT_WEB)
  target_sources(icongen PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/NodePng.cpp)
  set(icon_sizes ${BITPAINT_FAVICON_SIZE})
endif()
set(icon_drawing ${CMAKE_SOURCE_DIR}/data/bitpaint-icon.txt)
set(icon_files)
foreach(size IN LISTS icon_sizes)
  list(APPEND icon_files ${BITPAINT_ICON_DIR}/${size}x${size}/apps/bitpaint.png)
endforeach()
add_custom_command(
  OUTPUT ${icon_files}
  COMMAND icongen ${icon_drawing} ${BITPAINT_RUN_DIR}/DEFAULT.PAL ${BITPAINT_ICON_DIR} ${icon_sizes}
  DEPENDS icongen ${icon_drawing} ${BITPAINT_RUN_DIR}/DEFAULT.PAL
  COMMENT "Drawing the icon")
add_custom_target(icon ALL DEPENDS ${icon_files})
add_dependencies(icon default_palette)
