#!/usr/bin/env bash
# What opening the editor costs: callgrind counts `vst3host editor --seconds 0.01` (load the module, open the
# editor in a window, serve its first paint, close it) and `vst3host info` (load the module and list it), and
# the difference is the open. `editor_open` then opens the editor once and twice in one process: the
# difference of those two counts is an open again (the module keeps the images the first open decoded), and
# its report gives the resident memory while the editor is open. Further arguments go to both tools, e.g.
# --content-scale 2. Without DISPLAY the script runs its own Xvfb.
# Usage: bench/editor-callgrind.sh [BUILD_DIR] [--content-scale F]
set -euo pipefail
build=${1:-build}
host="$build/bin/vst3host"
opener="$build/bin/editor_open"
bundle="$build/VornikV0010.vst3"
work=$(mktemp -d)
xvfb_pid=
trap '[ -z "$xvfb_pid" ] || kill "$xvfb_pid"; rm -rf "$work"' EXIT

if [ -z "${DISPLAY:-}" ]; then
    for n in $(seq 60 99); do
        if [ ! -e "/tmp/.X11-unix/X$n" ] && [ ! -e "/tmp/.X$n-lock" ]; then
            # Large enough for the editor at content scale 2 and the largest GUI size.
            Xvfb ":$n" -screen 0 3200x2400x24 -nolisten tcp >/dev/null 2>&1 &
            xvfb_pid=$!
            for _ in $(seq 50); do [ -e "/tmp/.X11-unix/X$n" ] && break; sleep 0.1; done
            export DISPLAY=":$n"
            break
        fi
    done
fi

# The instructions callgrind counts for a command.
count() {
    local out="$work/out.$RANDOM"
    valgrind --tool=callgrind --callgrind-out-file="$out" "$@" >/dev/null 2>&1
    callgrind_annotate "$out" 2>/dev/null | awk '/PROGRAM TOTALS/ { gsub(",", "", $1); print $1 }'
}

info=$(count "$host" info "$bundle")
editor=$(count "$host" editor "$bundle" --seconds 0.01 "${@:2}")
once=$(count "$opener" "$bundle" --opens 1 "${@:2}")
twice=$(count "$opener" "$bundle" --opens 2 "${@:2}")
awk -v i="$info" -v e="$editor" -v a="$once" -v b="$twice" 'BEGIN {
    printf "open (vst3host editor --seconds 0.01 minus vst3host info): %.1f M instructions\n", (e - i) / 1e6
    printf "open again in the same process (editor_open, two opens minus one): %.1f M instructions\n", (b - a) / 1e6
}'
"$opener" "$bundle" --opens 2 "${@:2}"
