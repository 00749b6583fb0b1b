#!/usr/bin/env bash
# Installs the Debian 12 packages the build, the tests and the demo need, when any is missing.
# Works as root and through sudo.
set -euo pipefail

packages=(
    build-essential cmake ninja-build pkg-config
    juce-modules-source-data
    libcairo2-dev libx11-dev libxcb1-dev libx11-xcb-dev libxcb-util-dev
    libpugixml-dev libstb-dev libsndfile1-dev fonts-dejavu-core fonts-dejavu-extra libpng-dev libfreetype-dev
    # The editor's stock fonts are Arial; Liberation Sans has its metrics, and fontconfig (and the Windows
    # module under Wine) draw it in Arial's place.
    fonts-liberation2
    googletest libgtest-dev libgmock-dev libbenchmark-dev
    xvfb xauth xdotool imagemagick
    clang-format valgrind python3
    # The Windows build: the MinGW-w64 cross compiler with POSIX threads, its tools, and Wine to run its tests
    # (Direct2D under Wine draws through OpenGL, which Mesa's software renderer provides on Xvfb).
    g++-mingw-w64-x86-64-posix mingw-w64-tools wine64 wine libgl1-mesa-dri
    # Fuzzing: clang with libFuzzer and the sanitizer runtimes.
    clang libclang-rt-14-dev
    # Release packages (scripts/package.sh): the Windows installer, the Debian package's tools and checker.
    nsis dpkg-dev fakeroot lintian zip
)

missing=()
for p in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
        missing+=("$p")
    fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing missing packages: ${missing[*]}"
sudo=()
if [ "$(id -u)" -ne 0 ]; then
    sudo=(sudo)
fi
"${sudo[@]}" apt-get update -qq
DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
