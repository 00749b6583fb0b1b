# Copies a bundle into a VST 3 folder with the Linux module only, as the packages install it: a Linux host that
# walks the bundle would take the Windows module for a plug-in of its own and list it as a failed scan.
# -D BUNDLE=.../VornikV0010.vst3 -D DEST=~/.vst3
cmake_minimum_required(VERSION 3.25)
get_filename_component(name ${BUNDLE} NAME)
set(installed ${DEST}/${name})
file(REMOVE_RECURSE ${installed})
file(MAKE_DIRECTORY ${installed}/Contents)
file(COPY ${BUNDLE}/Contents/x86_64-linux ${BUNDLE}/Contents/Resources DESTINATION ${installed}/Contents)
