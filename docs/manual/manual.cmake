# Gathers what the manual shows from the build and runs its generator: the module's parameters as
# `vst3host info` lists them, the libraries it links as readelf reads them and each page of the editor at
# 100 % as gui-render draws it; the generator renders its tones through the module itself.
# -D HOST -D RENDER -D CONVERT -D PYTHON -D GENERATOR -D BUNDLE -D MODULE -D READELF -D UIDESC -D VERSION
# -D WORK_DIR -D OUT
cmake_minimum_required(VERSION 3.25)
file(MAKE_DIRECTORY ${WORK_DIR}/pages)
execute_process(COMMAND ${HOST} info ${BUNDLE} OUTPUT_FILE ${WORK_DIR}/info.txt RESULT_VARIABLE result)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "vst3host could not read ${BUNDLE}")
endif()
execute_process(COMMAND ${READELF} -d ${MODULE} OUTPUT_FILE ${WORK_DIR}/needed.txt RESULT_VARIABLE result)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "readelf could not read ${MODULE}")
endif()
# The art's textures make a page a large PNG; as JPEG the manual stays small enough to mail.
foreach(page IN ITEMS Main Filter Options About)
    execute_process(COMMAND ${RENDER} ${WORK_DIR}/pages/${page}.png --page ${page} RESULT_VARIABLE result)
    if(NOT result EQUAL 0)
        message(FATAL_ERROR "gui-render could not draw the ${page} page")
    endif()
    execute_process(COMMAND ${CONVERT} ${WORK_DIR}/pages/${page}.png -strip -quality 85 ${WORK_DIR}/pages/${page}.jpg
                    RESULT_VARIABLE result)
    if(NOT result EQUAL 0)
        message(FATAL_ERROR "convert could not make ${page}.jpg")
    endif()
endforeach()
execute_process(COMMAND ${PYTHON} ${GENERATOR} --version ${VERSION} --info ${WORK_DIR}/info.txt --uidesc ${UIDESC}
                        --pages ${WORK_DIR}/pages --host ${HOST} --bundle ${BUNDLE}
                        --needed ${WORK_DIR}/needed.txt --out ${OUT}
                RESULT_VARIABLE result)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "the manual's generator failed")
endif()
