#!/usr/bin/env bash
# Instructions per stereo frame of PluginCore::processBlock, counted by callgrind over a fixed number
# of 512-frame blocks (repeatable, unlike a time). Further arguments go to kernel_bench, e.g.
# --instruction-set baseline or --input silence.
# Usage: bench/callgrind.sh [BUILD_DIR] [BLOCKS] [KERNEL_BENCH_OPTIONS...]
set -euo pipefail
build=${1:-build}
blocks=${2:-2000}
out=$(mktemp)
trap 'rm -f "$out"' EXIT
valgrind --tool=callgrind --callgrind-out-file="$out" --toggle-collect='PluginBase::processBlock*' \
    "$build/bin/kernel_bench" --blocks "$blocks" "${@:3}" 2>/dev/null
total=$(callgrind_annotate "$out" 2>/dev/null | awk '/PROGRAM TOTALS/ { gsub(",", "", $1); print $1 }')
echo "instructions: $total over $blocks blocks of 512 frames"
awk -v t="$total" -v b="$blocks" 'BEGIN { printf "instructions per frame: %.1f\n", t / (b * 512) }'
