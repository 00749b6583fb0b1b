# The Windows module imports only Windows' own DLLs (the C and C++ runtimes are linked in) and exports
# nothing but its three entry points. Writes the import list to IMPORTS_OUT.
# -D OBJDUMP=... -D MODULE=... -D IMPORTS_OUT=...
cmake_minimum_required(VERSION 3.25)
execute_process(COMMAND ${OBJDUMP} -p ${MODULE} OUTPUT_VARIABLE dump RESULT_VARIABLE result)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "objdump cannot read ${MODULE}")
endif()

string(REGEX MATCHALL "DLL Name: [^\n]+" import_lines "${dump}")
set(imports "")
foreach(line IN LISTS import_lines)
    string(REGEX REPLACE "DLL Name: ([^\n]+)" "\\1" dll "${line}")
    list(APPEND imports "${dll}")
endforeach()
list(JOIN imports "\n" import_text)
file(WRITE ${IMPORTS_OUT} "${import_text}\n")

# DLLs that every Windows x64 installation has.
set(system_dlls kernel32.dll user32.dll gdi32.dll advapi32.dll shell32.dll ole32.dll oleaut32.dll
    comdlg32.dll msvcrt.dll d2d1.dll dwrite.dll windowscodecs.dll shcore.dll imm32.dll uxtheme.dll
    shlwapi.dll)
if(NOT imports)
    message(FATAL_ERROR "no imports found in ${MODULE}")
endif()
foreach(dll IN LISTS imports)
    string(TOLOWER "${dll}" lower)
    if(NOT lower IN_LIST system_dlls)
        message(FATAL_ERROR "${MODULE} imports ${dll}, which is not a Windows system DLL")
    endif()
endforeach()

# The export table lists [ordinal] name rows after "[Ordinal/Name Pointer] Table".
string(REGEX MATCH "\\[Ordinal/Name Pointer\\] Table[^\n]*\n(([ \t]+\\[[ 0-9]+\\] [^\n]+\n)+)" table "${dump}")
string(REGEX MATCHALL "\\] [A-Za-z_][A-Za-z0-9_@]*" exported "${CMAKE_MATCH_1}")
string(REPLACE "] " "" exported "${exported}")
list(SORT exported)
if(NOT exported STREQUAL "ExitDll;GetPluginFactory;InitDll")
    message(FATAL_ERROR "${MODULE} exports \"${exported}\", not exactly ExitDll, GetPluginFactory and InitDll")
endif()
