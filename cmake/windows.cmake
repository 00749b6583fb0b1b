# What the Windows cross build (cmake/mingw-w64.cmake) needs beyond the toolchain: GoogleTest compiled from
# Debian's sources with the cross compiler, and Wine to run the test programs and the build-time tools.
#
# Wine runs in a prefix of its own inside the build folder, made once when the build is configured
# (wineboot takes half a minute there). cmake/wine-run.sh.in becomes the emulator that CMake puts in front of
# every Windows program it runs: tests, test discovery and custom commands.
if(NOT CMAKE_CROSSCOMPILING OR NOT MINGW)
    message(FATAL_ERROR "The Windows build is a MinGW-w64 cross build: -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64.cmake")
endif()

# The module's resources are compiled by the cross windres.
enable_language(RC)

# Debian has no MinGW build of Google Benchmark.
set(VORNIK_BUILD_BENCHMARKS OFF CACHE BOOL "" FORCE)

find_program(VORNIK_WINE NAMES wine64 wine PATHS /usr/lib/wine NO_DEFAULT_PATH)
find_program(VORNIK_WINE NAMES wine64 wine)
if(VORNIK_WINE)
    set(VORNIK_WINEPREFIX ${CMAKE_BINARY_DIR}/wineprefix)
    configure_file(${CMAKE_CURRENT_LIST_DIR}/wine-run.sh.in ${CMAKE_BINARY_DIR}/wine-run @ONLY
                   FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE)
    set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_BINARY_DIR}/wine-run)
    # For programs that draw: the same with an X display (set as their CROSSCOMPILING_EMULATOR).
    set(VORNIK_WINE_RUN ${CMAKE_BINARY_DIR}/wine-run)
    configure_file(${CMAKE_CURRENT_LIST_DIR}/wine-run-x.sh.in ${CMAKE_BINARY_DIR}/wine-run-x @ONLY
                   FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE)
    set(VORNIK_WINE_RUN_WITH_DISPLAY ${CMAKE_BINARY_DIR}/wine-run-x)
    if(NOT EXISTS ${VORNIK_WINEPREFIX}/system.reg)
        message(STATUS "Creating the Wine prefix ${VORNIK_WINEPREFIX}")
        execute_process(COMMAND ${CMAKE_CROSSCOMPILING_EMULATOR} wineboot -i
                        RESULT_VARIABLE wineboot_result OUTPUT_QUIET ERROR_QUIET)
        if(NOT wineboot_result EQUAL 0)
            message(FATAL_ERROR "wineboot could not create ${VORNIK_WINEPREFIX}")
        endif()
    endif()
elseif(VORNIK_BUILD_TESTS)
    message(WARNING "Wine not found: the Windows build's tests cannot run here and are not built")
    set(VORNIK_BUILD_TESTS OFF CACHE BOOL "" FORCE)
endif()

if(VORNIK_BUILD_TESTS)
    set(VORNIK_GOOGLETEST_DIR /usr/src/googletest CACHE PATH "GoogleTest sources (Debian's googletest)")
    set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
    add_subdirectory(${VORNIK_GOOGLETEST_DIR} ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL SYSTEM)
    foreach(lib gtest gtest_main gmock gmock_main)
        target_compile_options(${lib} PRIVATE -w)
        if(NOT TARGET GTest::${lib})
            add_library(GTest::${lib} ALIAS ${lib})
        endif()
    endforeach()
endif()
