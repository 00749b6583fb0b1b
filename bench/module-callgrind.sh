#!/usr/bin/env bash
# Instructions per stereo frame through the built module, the way a host drives it: callgrind counts the
# whole of `vst3host bench` (the kernel_bench setting: compressor on, side chain through the band-pass
# filter, 48 kHz, 512-frame blocks) for a 1-second and a 3-second run, and the difference over the
# difference in frames leaves out loading, set-up, the input's generation and the warm-up. Everything a
# block costs is in it: the shell's process, parameter and meter handling, the kernel, and the host's own
# per-block work. Further arguments go to `vst3host bench`, e.g. --input silence or
# --set "Signal Source=Internal".
# Usage: bench/module-callgrind.sh [BUILD_DIR] [VST3HOST_BENCH_OPTIONS...]
set -euo pipefail
build=${1:-build}
host="$build/bin/vst3host"
bundle="$build/VornikV0010.vst3"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Prints "INSTRUCTIONS FRAMES" for a run of the given length.
count() {
    valgrind --tool=callgrind --callgrind-out-file="$work/out.$1" "$host" bench "$bundle" --seconds "$1" \
        "${@:2}" >"$work/report.$1" 2>/dev/null
    local total frames
    total=$(callgrind_annotate "$work/out.$1" 2>/dev/null |
        awk '/PROGRAM TOTALS/ { gsub(",", "", $1); print $1 }')
    frames=$(sed -n 's/.*blocks, \([0-9]*\) frames.*/\1/p' "$work/report.$1")
    echo "$total $frames"
}

read -r short shortFrames < <(count 1 "${@:2}")
read -r long longFrames < <(count 3 "${@:2}")
echo "instructions: $short over $shortFrames frames, $long over $longFrames frames"
awk -v a="$short" -v b="$long" -v fa="$shortFrames" -v fb="$longFrames" \
    'BEGIN { printf "instructions per frame: %.1f\n", (b - a) / (fb - fa) }'
