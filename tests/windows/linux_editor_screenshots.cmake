# The Linux side of the editor comparison: the Linux tool opens the Linux module's editor on each page given
# and writes what its window shows to WORK_DIR/<page>.png. The X display is the run's (VORNIK_WINE_DISPLAY,
# which scripts/build-windows.sh starts) or else a private Xvfb.
# -D LINUX_TOOL=... -D BUNDLE=... -D PAGES="Main;Filter;..." -D WORK_DIR=...
cmake_minimum_required(VERSION 3.25)
file(MAKE_DIRECTORY ${WORK_DIR})
if(DEFINED ENV{VORNIK_WINE_DISPLAY} AND NOT "$ENV{VORNIK_WINE_DISPLAY}" STREQUAL "")
    set(ENV{DISPLAY} $ENV{VORNIK_WINE_DISPLAY})
    set(display_runner "")
else()
    set(display_runner xvfb-run -a -s "-screen 0 1600x1200x24")
endif()
foreach(page IN LISTS PAGES)
    execute_process(COMMAND ${display_runner} ${LINUX_TOOL} editor ${BUNDLE} --set VIEW=${page}
                            --screenshot ${WORK_DIR}/${page}.png
                    OUTPUT_QUIET RESULT_VARIABLE result ERROR_VARIABLE errors)
    if(NOT result EQUAL 0)
        message(FATAL_ERROR "the Linux editor's ${page} page could not be captured: ${errors}")
    endif()
endforeach()
