# The Linux side of the cross-platform render check: the Linux tool synthesises the guitar phrase and renders
# it through the Linux module with every case of CASES_FILE, into WORK_DIR/input.wav and WORK_DIR/<case>.wav.
# -D LINUX_TOOL=... -D BUNDLE=... -D CASES_FILE=... -D WORK_DIR=...
cmake_minimum_required(VERSION 3.25)
file(MAKE_DIRECTORY ${WORK_DIR})
execute_process(COMMAND ${LINUX_TOOL} synth ${WORK_DIR}/input.wav RESULT_VARIABLE result)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "vst3host synth failed")
endif()
file(STRINGS ${CASES_FILE} lines REGEX "^[a-z]")
foreach(line IN LISTS lines)
    string(REGEX MATCH "^([^:]+): (.*)$" matched "${line}")
    set(name ${CMAKE_MATCH_1})
    string(REPLACE "; " ";" assignments "${CMAKE_MATCH_2}")
    set(options "")
    foreach(assignment IN LISTS assignments)
        list(APPEND options --set "${assignment}")
    endforeach()
    execute_process(COMMAND ${LINUX_TOOL} render ${BUNDLE} --in ${WORK_DIR}/input.wav
                            --out ${WORK_DIR}/${name}.wav ${options}
                    OUTPUT_QUIET RESULT_VARIABLE result ERROR_VARIABLE errors)
    if(NOT result EQUAL 0)
        message(FATAL_ERROR "the Linux render of ${name} failed: ${errors}")
    endif()
endforeach()
