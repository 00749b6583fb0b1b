# install-vst3 (./run.sh) copies a bundle holding both platforms' modules into the user's folder with the Linux
# module and the resources only, and replaces what an earlier copy left there.
# -D INSTALLER=cmake/install-linux-bundle.cmake -D WORK_DIR=...
cmake_minimum_required(VERSION 3.25)
set(bundle ${WORK_DIR}/build/Both.vst3)
set(dest ${WORK_DIR}/home/.vst3)
file(REMOVE_RECURSE ${WORK_DIR})
foreach(file Contents/x86_64-linux/Both.so Contents/x86_64-win/Both.vst3 Contents/Resources/moduleinfo.json
             Contents/Resources/Snapshots/a_snapshot.png)
    file(WRITE ${bundle}/${file} "${file}")
endforeach()
file(WRITE ${dest}/Both.vst3/Contents/x86_64-win/Both.vst3 "from an earlier copy")

execute_process(COMMAND ${CMAKE_COMMAND} -D BUNDLE=${bundle} -D DEST=${dest} -P ${INSTALLER}
                RESULT_VARIABLE result)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "the install script failed")
endif()
file(GLOB_RECURSE installed RELATIVE ${dest} ${dest}/*)
list(SORT installed)
set(expected Both.vst3/Contents/Resources/Snapshots/a_snapshot.png Both.vst3/Contents/Resources/moduleinfo.json
             Both.vst3/Contents/x86_64-linux/Both.so)
if(NOT installed STREQUAL expected)
    message(FATAL_ERROR "installed: ${installed}")
endif()
