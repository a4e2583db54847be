# Refuses an include up the game's layer order: a source of one area may include the
# headers of its own area, of the areas below it and of the platform, nothing else.
#   cmake -DROOT=<src dir> -DAREA=<folder> -DALLOWED="platform;names;core;..." [-DSTAMP=<file>]
#         -P layer_includes.cmake
# (ALLOWED may also be separated by commas, for callers that pass it on through a list.)
# Every top-level folder of ROOT counts as an area; an include of one that is not allowed, or
# one that climbs out of its folder with "..", is listed and fails the check. STAMP, when
# given, is touched on success, so that the build runs the check again only after a change.
cmake_minimum_required(VERSION 3.20)
foreach(required ROOT AREA)
  if(NOT DEFINED ${required})
    message(FATAL_ERROR "${required} is not set")
  endif()
endforeach()
get_filename_component(ROOT "${ROOT}" ABSOLUTE)
string(REPLACE "," ";" ALLOWED "${ALLOWED}")
if(NOT IS_DIRECTORY "${ROOT}/${AREA}")
  message(FATAL_ERROR "no area ${AREA} under ${ROOT}")
endif()

file(GLOB folders RELATIVE "${ROOT}" "${ROOT}/*")
set(areas)
foreach(folder IN LISTS folders)
  if(IS_DIRECTORY "${ROOT}/${folder}")
    list(APPEND areas "${folder}")
  endif()
endforeach()

file(GLOB_RECURSE sources RELATIVE "${ROOT}" "${ROOT}/${AREA}/*.h" "${ROOT}/${AREA}/*.cpp")
set(found 0)
foreach(source IN LISTS sources)
  file(STRINGS "${ROOT}/${source}" lines REGEX "^[ \t]*#[ \t]*include[ \t]*\"")
  foreach(line IN LISTS lines)
    string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([^\"]*)\".*" "\\1" header "${line}")
    set(refused FALSE)
    if(header MATCHES "(^|/)\\.\\./")
      set(refused TRUE)
    elseif(header MATCHES "^([^/]+)/")
      set(included_area "${CMAKE_MATCH_1}")
      if(included_area IN_LIST areas AND NOT included_area STREQUAL AREA AND NOT included_area IN_LIST ALLOWED)
        set(refused TRUE)
      endif()
    endif()
    if(refused)
      message("include up the layer order: ${source}: \"${header}\"")
      math(EXPR found "${found} + 1")
    endif()
  endforeach()
endforeach()
if(found GREATER 0)
  list(JOIN ALLOWED ", " allowed)
  message(FATAL_ERROR "${found} include(s) in ${AREA} above its layer: it may include ${AREA}/ and ${allowed}. "
                      "A call up the order goes through an interface of core/ offered on the hub "
                      "(docs/architecture.md).")
endif()
if(DEFINED STAMP)
  file(TOUCH "${STAMP}")
endif()
