# Fails when a file in FOLDER includes a header of a window system or of one
# backend's library (SDL, X11, Wayland, OpenGL, emscripten): what every
# windowed backend shares must build wherever any of them does.
#
#   cmake -DFOLDER=<folder> -P check_portable.cmake
if(NOT FOLDER)
  message(FATAL_ERROR "give -DFOLDER=<folder>")
endif()
file(GLOB_RECURSE sources ${FOLDER}/*.h ${FOLDER}/*.cpp)
set(faults 0)
foreach(source IN LISTS sources)
  file(STRINGS ${source} includes REGEX "^[ \t]*#[ \t]*include[ \t]*[<\"]")
  foreach(line IN LISTS includes)
    string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*[<\"]([^>\"]+)[>\"].*" "\\1" header "${line}")
    if(header MATCHES "^(SDL|SDL2/|X11/|wayland-|GL/|GLES|EGL/|emscripten)")
      message("${source} includes ${header}")
      math(EXPR faults "${faults} + 1")
    endif()
  endforeach()
endforeach()
list(LENGTH sources count)
if(faults GREATER 0)
  message(FATAL_ERROR "${faults} include(s) of a window system's headers in ${FOLDER}")
endif()
message("${count} files include no window system's headers")
