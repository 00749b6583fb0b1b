# Draws the pictures hosts show for the effect in their plug-in browsers: the editor's Main page at 1x and
# 2x, into BUNDLE/Contents/Resources/Snapshots named after the class id the module's factory reports
# (<class id>_snapshot.png, <class id>_snapshot_2.0x.png). Pictures of an earlier class id go first.
# -D HOST=vst3host -D RENDER=gui-render -D BUNDLE=... -D STAMP=...
cmake_minimum_required(VERSION 3.25)
execute_process(COMMAND ${HOST} moduleinfo ${BUNDLE} OUTPUT_VARIABLE json RESULT_VARIABLE result)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "vst3host could not describe ${BUNDLE}")
endif()
string(JSON cid GET "${json}" Classes 0 CID)

set(folder ${BUNDLE}/Contents/Resources/Snapshots)
file(REMOVE_RECURSE ${folder})
file(MAKE_DIRECTORY ${folder})
foreach(scale IN ITEMS 1 2)
    if(scale EQUAL 1)
        set(name ${cid}_snapshot.png)
    else()
        set(name ${cid}_snapshot_${scale}.0x.png)
    endif()
    execute_process(COMMAND ${RENDER} ${folder}/${name} --page Main --content-scale ${scale} RESULT_VARIABLE result)
    if(NOT result EQUAL 0)
        message(FATAL_ERROR "gui-render could not draw ${name}")
    endif()
endforeach()
file(TOUCH ${STAMP})
