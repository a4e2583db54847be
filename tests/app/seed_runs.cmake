# Launches of the built game, each on a fresh profile: without --seed every launch draws its
# own seed (and logs it), with the same --seed two launches log the same run line for line,
# and another seed plays another run. cmake -DHORDE=path/to/horde -DWORK=scratch-dir -P this
cmake_minimum_required(VERSION 3.16)

set(run 0)
# Runs horde for 5 simulated seconds with the extra arguments; the log goes to `out`.
function(launch out)
  math(EXPR n "${run} + 1")
  set(run ${n} PARENT_SCOPE)
  set(profile "${WORK}/run${n}")
  file(REMOVE_RECURSE "${profile}")
  execute_process(COMMAND "${HORDE}" --headless --seconds 5 --profile "${profile}" ${ARGN}
                  OUTPUT_VARIABLE log ERROR_VARIABLE log RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "horde ${ARGN} failed (${status}):\n${log}")
  endif()
  set(${out} "${log}" PARENT_SCOPE)
endfunction()

function(seed_of log out)
  if(NOT log MATCHES "random seed ([0-9]+)")
    message(FATAL_ERROR "no seed logged at start-up:\n${log}")
  endif()
  set(${out} ${CMAKE_MATCH_1} PARENT_SCOPE)
endfunction()

# The log after its seed line.
function(after_seed log out)
  string(REGEX REPLACE "^[^\n]*random seed [0-9]+\n" "" rest "${log}")
  set(${out} "${rest}" PARENT_SCOPE)
endfunction()

launch(first)
launch(second)
seed_of("${first}" seed1)
seed_of("${second}" seed2)
if(seed1 STREQUAL seed2)
  message(FATAL_ERROR "two launches without --seed drew the same seed ${seed1}")
endif()

launch(again --seed ${seed1})
if(NOT again STREQUAL first)
  message(FATAL_ERROR "--seed ${seed1} did not repeat the launch that drew it:\n${first}\n---\n${again}")
endif()
launch(twice --seed ${seed1})
if(NOT twice STREQUAL again)
  message(FATAL_ERROR "two launches with --seed ${seed1} differ:\n${again}\n---\n${twice}")
endif()

# Seeds 1 and 2 pick different lobby music: the seed is what the run turns on.
launch(one --seed 1)
launch(two --seed 2)
after_seed("${one}" oneRest)
after_seed("${two}" twoRest)
if(oneRest STREQUAL twoRest)
  message(FATAL_ERROR "seeds 1 and 2 played the same run:\n${one}")
endif()
message(STATUS "seeds ${seed1} and ${seed2}; --seed repeats a launch line for line")
