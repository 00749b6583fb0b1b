#!/usr/bin/env bash
# Renders the demo guitar phrase with run.sh's pedal setting through the modules of two build directories
# and prints the largest sample difference between the two outputs: how far a change moves the sound.
# Usage: bench/demo-diff.sh BEFORE_BUILD_DIR [AFTER_BUILD_DIR]
set -euo pipefail
before=${1:?usage: bench/demo-diff.sh BEFORE_BUILD_DIR [AFTER_BUILD_DIR]}
after=${2:-build}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
settings=(
    --set "CompOFFON=SWITCH ON"
    --set "Threshold=-24"
    --set "Ratio=4"
    --set "Attack Time=10"
    --set "Release Time=200"
    --set "Knee Width=6"
    --set "Output Gain=6"
)
"$after/bin/vst3host" synth "$work/in.wav"
# One host for both renders, so that only the modules differ.
for side in before after; do
    [ "$side" = before ] && build=$before || build=$after
    "$after/bin/vst3host" render "$build/VornikV0010.vst3" --in "$work/in.wav" --out "$work/$side.wav" \
        "${settings[@]}" >/dev/null
done
"$after/bin/wavdiff" "$work/before.wav" "$work/after.wav"
