# The program's icon at the usual desktop sizes, drawn from
# data/bitpaint-icon.txt in the colours of DEFAULT.PAL; in the browser edition
# the site's favicon and the web app's icons, plain and maskable
# (src/platform/web/site.cmake), written without a PNG library.
add_executable(icongen ${CMAKE_CURRENT_SOURCE_DIR}/icongen.cpp)
target_link_libraries(icongen PRIVATE bp_platform)
set(icon_sizes ${BITPAINT_ICON_SIZES})
set(maskable_sizes)
if(BITPAINT_WEB)
  target_sources(icongen PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/NodePng.cpp)
  set(icon_sizes ${BITPAINT_FAVICON_SIZE} ${BITPAINT_APP_ICON_SIZES})
  set(maskable_sizes ${BITPAINT_APP_ICON_SIZES})
endif()
set(icon_drawing ${CMAKE_SOURCE_DIR}/data/bitpaint-icon.txt)
set(icon_files)
foreach(size IN LISTS icon_sizes)
  list(APPEND icon_files ${BITPAINT_ICON_DIR}/${size}x${size}/apps/bitpaint.png)
endforeach()
set(maskable_files)
foreach(size IN LISTS maskable_sizes)
  list(APPEND maskable_files ${BITPAINT_ICON_DIR}/${size}x${size}/apps/bitpaint-maskable.png)
endforeach()
set(icon_inputs ${icon_drawing} ${BITPAINT_RUN_DIR}/DEFAULT.PAL)
add_custom_command(
  OUTPUT ${icon_files}
  COMMAND icongen ${icon_inputs} ${BITPAINT_ICON_DIR} ${icon_sizes}
  DEPENDS icongen ${icon_inputs}
  COMMENT "Drawing the icon")
if(maskable_sizes)
  add_custom_command(
    OUTPUT ${maskable_files}
    COMMAND icongen --maskable ${icon_inputs} ${BITPAINT_ICON_DIR} ${maskable_sizes}
    DEPENDS icongen ${icon_inputs}
    COMMENT "Drawing the maskable icon")
endif()
add_custom_target(icon ALL DEPENDS ${icon_files} ${maskable_files})
add_dependencies(icon default_palette)
