# Runs an include check against a fixture tree and passes only when the check refuses it,
# naming each planted include and nothing else.
#   cmake -DCHECK=<check script> -DROOT=<fixture> -DEXPECTED="a.h: <x>;b.h: <y>" -DUNEXPECTED="p/;q/"
#         [-DAREA=<area> -DALLOWED=<a,b,...>] -P expect_refusal.cmake
# AREA and ALLOWED go on to the layer check.
set(extra)
foreach(passed AREA ALLOWED)
  if(DEFINED ${passed})
    list(APPEND extra "-D${passed}=${${passed}}")
  endif()
endforeach()
execute_process(COMMAND "${CMAKE_COMMAND}" -DROOT=${ROOT} ${extra} -P "${CHECK}"
                RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
set(report "${out}${err}")
if(status EQUAL 0)
  message(FATAL_ERROR "the check accepted a tree with planted includes:\n${report}")
endif()
foreach(expected IN LISTS EXPECTED)
  string(FIND "${report}" "${expected}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "the check did not name '${expected}':\n${report}")
  endif()
endforeach()
foreach(unexpected IN LISTS UNEXPECTED)
  string(FIND "${report}" "${unexpected}" at)
  if(NOT at EQUAL -1)
    message(FATAL_ERROR "the check refused '${unexpected}', which is allowed:\n${report}")
  endif()
endforeach()
message("refused as expected:\n${report}")
