# Refuses a third-party header included by a source outside the platform and the registry
# service: those libraries stay behind the platform's own headers, and an include that works
# only because a library sits in /usr/include is a wall given up without anyone noticing.
#   cmake -DROOT=<src dir> -P third_party_includes.cmake
# Scans every .h and .cpp under ROOT except ROOT/platform/ and ROOT/nickd/; lists each
# offending include and exits non-zero when there is one.
cmake_minimum_required(VERSION 3.20)
if(NOT DEFINED ROOT)
  message(FATAL_ERROR "ROOT (the source tree to check) is not set")
endif()
get_filename_component(ROOT "${ROOT}" ABSOLUTE)
if(NOT IS_DIRECTORY "${ROOT}")
  message(FATAL_ERROR "ROOT ${ROOT} is not a folder")
endif()

# The libraries the build links, by the paths of their headers.
set(third_party
    "enet/" "curl/" "openssl/" "sqlite3\\.h" "SDL2?/" "SDL[_a-z]*\\.h" "epoxy/" "GL/" "GLES[0-9]*/"
    "httplib\\.h" "bt[A-Za-z]*\\.h" "BulletCollision/" "BulletDynamics/" "LinearMath/"
    "libpq-fe\\.h" "postgresql/" "pqxx/")
list(JOIN third_party "|" alternatives)
set(include_line "^[ \t]*#[ \t]*include[ \t]*[<\"](${alternatives})")

file(GLOB_RECURSE sources RELATIVE "${ROOT}" "${ROOT}/*.h" "${ROOT}/*.cpp")
if(NOT sources)
  message(FATAL_ERROR "no sources under ${ROOT}")
endif()
set(found 0)
foreach(source IN LISTS sources)
  if(source MATCHES "^(platform|nickd)/")
    continue()
  endif()
  file(STRINGS "${ROOT}/${source}" lines REGEX "#[ \t]*include")
  foreach(line IN LISTS lines)
    if(line MATCHES "${include_line}")
      string(STRIP "${line}" line)
      message("third-party include outside the platform: ${source}: ${line}")
      math(EXPR found "${found} + 1")
    endif()
  endforeach()
endforeach()
if(found GREATER 0)
  message(FATAL_ERROR "${found} third-party include(s) outside src/platform and src/nickd; "
                      "reach the library through a platform/*.h header instead")
endif()
