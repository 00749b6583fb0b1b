# The editor's images: the names the UI description gives its bitmaps, and the PNG files vornik-art draws
# for each (art/images.h): NAME.png, and NAME_2x.png at twice the size (the description's bitmap NAME#2x;
# CMake refuses "#" in a build output, and the resource compiler any mark but "." and "_" in a resource name).
# The module carries every file as a resource of its file name. Included by the native build, which draws them, and by the Windows build, which
# is handed them.
set(VORNIK_IMAGE_NAMES
    Vornik_Container_Power Vornik_About_Power Knobs KnobsSmall Red Transparent_Pedal_Switch medtoggleswitch
    medanalogvumeter vuledoff vuledon medprophetbutton sslblue)
set(VORNIK_IMAGE_FILES)
foreach(name IN LISTS VORNIK_IMAGE_NAMES)
    list(APPEND VORNIK_IMAGE_FILES "${name}.png" "${name}_2x.png")
endforeach()
