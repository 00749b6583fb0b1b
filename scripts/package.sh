#!/usr/bin/env bash
# Builds the release artefacts users install, from the same sources and with Debian's own tools, into dist/:
#   VornikV0010-<version>-windows-x64-setup.exe   NSIS installer (64-bit): bundle to %CommonProgramFiles%\VST3
#   VornikV0010-<version>-windows-x64.zip         the bundle (Windows module), the manual and the licence
#   vornikv0010_<version>_amd64.deb               the bundle to /usr/lib/vst3, the documentation
#   VornikV0010-<version>-linux-x86_64.tar.gz     the bundle (Linux module), the manual and the licence
#   VornikV0010-<version>-debug.tar.gz            what strip took out of the shipped modules
# The version is CMake's project version. Each Linux artefact carries only Contents/x86_64-linux and each
# Windows one only Contents/x86_64-win (a host would take the other platform's module for a plug-in of its
# own and list a failed scan); the build's bundle keeps both. The licence, VornikV0010-licence.txt beside the
# manual, is the Debian package's copyright file (packaging/debian/copyright) in plain text.
#
# scripts/package.sh [--test]: builds Release (Linux in build/ or VORNIK_BUILD_DIR, the Windows cross build in
# build-win/), then writes dist/ and prints each artefact's size; --test then runs the package tests
# (tests/packaging/test_packages.py).
set -euo pipefail
cd "$(dirname "$0")/.."

run_tests=0
[ "${1:-}" = "--test" ] && run_tests=1
./scripts/install-deps.sh

build=${VORNIK_BUILD_DIR:-build}
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" -j "$(nproc)" --target VornikV0010 VornikV0010_moduleinfo VornikV0010_manual vst3host \
    VornikV0010_installer_art
./scripts/build-windows.sh --targets "VornikV0010 VornikV0010_moduleinfo vst3host" "$build"

version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")
bundle="$build/VornikV0010.vst3"
manual="$build/manual/VornikV0010-manual.html"
installer_art=$(realpath -m "$build/resources/installer")
if [ ! -f "$bundle/Contents/x86_64-win/VornikV0010.vst3" ]; then
    echo "package.sh: no Windows module in $bundle (the MinGW-w64 cross build did not run)" >&2
    exit 1
fi
# Timestamps inside the archives: the last commit's, so that the same sources give the same archives.
export SOURCE_DATE_EPOCH=${SOURCE_DATE_EPOCH:-$(git log -1 --format=%ct 2>/dev/null || echo 0)}

dist=dist
stage=$(realpath -m "$build/package")
rm -rf "$stage" "$dist"
mkdir -p "$stage" "$dist"

# A platform's copy of the bundle: its module stripped, with a link to the debug file beside the others.
# stage_bundle PLATFORM-FOLDER MODULE-NAME TOOL-PREFIX DEST
stage_bundle() {
    local platform=$1 name=$2 prefix=$3 dest=$4
    mkdir -p "$dest/Contents/$platform" "$stage/debug/$platform"
    cp -r "$bundle/Contents/Resources" "$dest/Contents/"
    local module="$dest/Contents/$platform/$name" debug="$stage/debug/$platform/$name.debug"
    cp "$bundle/Contents/$platform/$name" "$module"
    "${prefix}objcopy" --only-keep-debug "$module" "$debug"
    "${prefix}strip" --strip-all -R .comment "$module"
    (cd "$stage/debug/$platform" && "${prefix}objcopy" --add-gnu-debuglink="$name.debug" "$module")
    chmod 0644 "$module" "$debug"
}

# The licence as the copyright file states it: the product, the copyright line and the licence's paragraphs
# (DEP-5 indents them by a space and writes an empty line as " .").
licence_text() {
    awk '/^Copyright:/ { sub(/^Copyright: */, ""); print "VornikV0010 by Ombrel"; print "Copyright " $0; print ""; next }
         /^License:/ { body = 1; next }
         body && /^ / { line = substr($0, 2); print (line == "." ? "" : line); next }
         { body = 0 }' packaging/debian/copyright
}

# A folder into a reproducible archive: sorted names, the one timestamp, no owners.
make_tar() {
    tar --sort=name --mtime="@$SOURCE_DATE_EPOCH" --owner=0 --group=0 --numeric-owner -C "$1" -cf - "$2" |
        gzip -9n >"$3"
}

# Linux: the tarball and the Debian package.
linux_name="VornikV0010-$version-linux-x86_64"
stage_bundle x86_64-linux VornikV0010.so "" "$stage/$linux_name/VornikV0010.vst3"
cp "$manual" "$stage/$linux_name/"
licence_text >"$stage/$linux_name/VornikV0010-licence.txt"
make_tar "$stage" "$linux_name" "$dist/$linux_name.tar.gz"

deb="$stage/deb"
mkdir -p "$deb/DEBIAN" "$deb/usr/lib/vst3" "$deb/usr/share/doc/vornikv0010"
cp -r "$stage/$linux_name/VornikV0010.vst3" "$deb/usr/lib/vst3/"
cp packaging/debian/copyright "$manual" "$deb/usr/share/doc/vornikv0010/"
sed "s/@VERSION@/$version/" packaging/debian/changelog.in | gzip -9n >"$deb/usr/share/doc/vornikv0010/changelog.gz"
# The dependencies are what the module links, as dpkg-shlibdeps finds them (it reads debian/control).
shlibs="$stage/shlibdeps"
mkdir -p "$shlibs/debian"
printf 'Source: vornikv0010\n\nPackage: vornikv0010\nArchitecture: amd64\n' >"$shlibs/debian/control"
depends=$(cd "$shlibs" && dpkg-shlibdeps -O "$deb/usr/lib/vst3/VornikV0010.vst3/Contents/x86_64-linux/VornikV0010.so" |
    sed -n 's/^shlibs:Depends=//p')
installed_size=$(du -sk --exclude=DEBIAN "$deb" | cut -f1)
sed -e "s/@VERSION@/$version/" -e "s/@DEPENDS@/$depends/" -e "s/@INSTALLED_SIZE@/$installed_size/" \
    packaging/debian/control.in >"$deb/DEBIAN/control"
find "$deb" -type d -exec chmod 0755 {} +
find "$deb/usr" -type f -exec chmod 0644 {} +
find "$deb" -exec touch -h -d "@$SOURCE_DATE_EPOCH" {} +
(cd "$deb" && find usr -type f | LC_ALL=C sort | xargs md5sum >DEBIAN/md5sums)
chmod 0644 "$deb/DEBIAN/control" "$deb/DEBIAN/md5sums"
dpkg-deb --root-owner-group -Zxz --build "$deb" "$dist/vornikv0010_${version}_amd64.deb" >/dev/null

# Windows: the zip and the installer.
windows_name="VornikV0010-$version-windows-x64"
stage_bundle x86_64-win VornikV0010.vst3 x86_64-w64-mingw32- "$stage/$windows_name/VornikV0010.vst3"
cp "$manual" "$stage/$windows_name/"
licence_text | sed 's/$/\r/' >"$stage/$windows_name/VornikV0010-licence.txt"
find "$stage/$windows_name" -exec touch -h -d "@$SOURCE_DATE_EPOCH" {} +
(cd "$stage" && find "$windows_name" | LC_ALL=C sort | zip -X -q -9 "$OLDPWD/$dist/$windows_name.zip" -@)
makensis -V2 -DVERSION="$version" -DSTAGE="$stage/$windows_name" -DART="$installer_art" \
    -DOUTFILE="$PWD/$dist/$windows_name-setup.exe" packaging/windows/VornikV0010.nsi

make_tar "$stage" debug "$dist/VornikV0010-$version-debug.tar.gz"

echo "Artefacts in $dist/ (version $version):"
(cd "$dist" && for f in *; do printf '  %-48s %9s bytes\n' "$f" "$(stat -c %s "$f")"; done)

if [ "$run_tests" -eq 1 ]; then
    python3 tests/packaging/test_packages.py --dist "$dist" --build "$build" --version "$version" \
        --win-build "${VORNIK_WIN_BUILD_DIR:-build-win}"
fi
