#!/usr/bin/env bash
# The product's main job in one command: installs what is missing, builds the VST 3 bundle and the vst3host tool
# (Release), installs the bundle to ~/.vst3, synthesises a plucked-guitar phrase, renders it through the installed
# module with a compressor-pedal setting, and writes input, output and a level plot side by side in out/.
# VORNIK_BUILD_DIR selects another build directory than build/.
set -euo pipefail
cd "$(dirname "$0")"
./scripts/install-deps.sh

build=${VORNIK_BUILD_DIR:-build}
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" -j "$(nproc)" --target VornikV0010 vst3host
# The same bundle gets the Windows module too (skipped, with a notice, where the cross compiler is missing).
./scripts/build-windows.sh --targets "VornikV0010 VornikV0010_moduleinfo" "$build"
cmake --build "$build" --target install-vst3

host="$build/bin/vst3host"
bundle="$HOME/.vst3/VornikV0010.vst3"
mkdir -p out
"$host" synth out/guitar-input.wav
settings=(
    --set "CompOFFON=SWITCH ON"
    --set "Threshold=-24"
    --set "Ratio=4"
    --set "Attack Time=10"
    --set "Release Time=200"
    --set "Knee Width=6"
    --set "Output Gain=6"
)
echo
echo "VornikV0010 ($bundle): threshold -24 dB, ratio 4, attack 10 ms, release 200 ms, knee 6 dB, makeup 6 dB"
"$host" render "$bundle" --in out/guitar-input.wav --out out/guitar-output.wav "${settings[@]}" \
    --state-out out/guitar-state.bin --plot out/guitar-levels.png
echo "Wrote out/guitar-input.wav, out/guitar-output.wav, out/guitar-levels.png and out/guitar-state.bin"
