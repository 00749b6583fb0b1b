#!/usr/bin/env bash
# The Windows half of the build: cross-compiles the x86_64-win module, vst3host.exe and the tests with
# MinGW-w64 into build-win/ (VORNIK_WIN_BUILD_DIR), after the Linux build named as the first argument
# (default build/): the Windows module goes into that build's bundle, the UI description and its images come
# from it, and the tests compare the two modules. With --test it then runs the tests under Wine; with
# --targets "A B" it builds only those targets. Prints how long the Windows half took.
#
# Without the cross compiler it says so and does nothing, so the Linux build never waits on it.
set -euo pipefail
cd "$(dirname "$0")/.."

run_tests=0
targets=()
linux=build
while [ $# -gt 0 ]; do
    case "$1" in
        --test) run_tests=1 ;;
        --targets) read -r -a targets <<<"$2"; shift ;;
        *) linux=$1 ;;
    esac
    shift
done
win=${VORNIK_WIN_BUILD_DIR:-build-win}

if ! command -v x86_64-w64-mingw32-g++-posix >/dev/null 2>&1; then
    echo "*** Windows build SKIPPED: no MinGW-w64 cross compiler (g++-mingw-w64-x86-64-posix, installed by" \
         "scripts/install-deps.sh). The bundle holds the Linux module only." >&2
    exit 0
fi

start=$SECONDS
linux_dir=$(cd "$linux" && pwd)

# Every Wine process of this run shares one wineserver, whose desktop keeps the X display of the process that
# started it; Direct2D under Wine needs that display (it draws through OpenGL). So one Xvfb serves the whole
# run, and the prefix's wineserver starts afresh under it and stops at the end.
wineserver_bin=$(command -v wineserver || echo /usr/lib/wine/wineserver)
wine_prefix="$(mkdir -p "$win" && cd "$win" && pwd)/wineprefix"
stop_wine() { WINEPREFIX="$wine_prefix" "$wineserver_bin" -k 2>/dev/null || true; }
xvfb_pid=
if command -v Xvfb >/dev/null 2>&1; then
    for n in $(seq 90 140); do
        if [ ! -e "/tmp/.X11-unix/X$n" ] && [ ! -e "/tmp/.X$n-lock" ]; then
            Xvfb ":$n" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
            xvfb_pid=$!
            for _ in $(seq 50); do [ -e "/tmp/.X11-unix/X$n" ] && break; sleep 0.1; done
            export VORNIK_WINE_DISPLAY=":$n"
            break
        fi
    done
fi
stop_wine
trap 'stop_wine; [ -z "$xvfb_pid" ] || kill "$xvfb_pid" 2>/dev/null || true' EXIT

launcher=()
if command -v ccache >/dev/null 2>&1; then
    launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
fi
cmake -S . -B "$win" -G Ninja -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64.cmake -DCMAKE_BUILD_TYPE=Release \
    "${launcher[@]}" -DVORNIK_BUNDLE_DIR="$linux_dir/VornikV0010.vst3" -DVORNIK_LINUX_BUILD_DIR="$linux_dir" \
    -DVORNIK_UIDESC_FILE="$linux_dir/resources/PluginGUI.uidesc" -DVORNIK_ART_DIR="$linux_dir/resources/art" >/dev/null
if [ ${#targets[@]} -gt 0 ]; then
    cmake --build "$win" -j "$(nproc)" --target "${targets[@]}"
else
    cmake --build "$win" -j "$(nproc)"
fi
built=$SECONDS
if [ "$run_tests" -eq 1 ]; then
    # The server and the prefix's own processes (services, devices, the desktop) stay up for all the tests,
    # started here with their output to /dev/null: started by a test program they would inherit its output
    # pipes and keep CTest waiting for that test until the last Wine process of the run had ended.
    # The build may have left a server running (tools run under Wine); it goes first.
    stop_wine
    WINEPREFIX="$wine_prefix" "$wineserver_bin" -w 2>/dev/null || true
    WINEPREFIX="$wine_prefix" "$wineserver_bin" -p
    "$win/wine-run" wineboot </dev/null >/dev/null 2>&1 || true
    ctest --test-dir "$win" --output-on-failure -j "$(nproc)"
fi
echo "Windows half: build $((built - start)) s, tests under Wine $((SECONDS - built)) s"
