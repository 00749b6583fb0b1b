#!/usr/bin/env bash
# What an open editor with no audio and nothing changing costs in `vst3host editor`, on a private Xvfb
# screen: the CPU time (user + system, from /proc) over 10 s as a share of one core, the loop's wake-ups
# (poll calls) and its writes to the X server per second (counted by strace in a second run), and the
# resident memory of the open editor.
# Usage: bench/editor-idle.sh [BUILD_DIR] [vst3host editor options, e.g. --content-scale 2]
set -euo pipefail
build=${1:-build}
shift || true
for tool in Xvfb strace; do
    command -v "$tool" >/dev/null || { echo "editor-idle: $tool is not installed"; exit 2; }
done
exec 3< <(Xvfb -displayfd 1 -nolisten tcp -screen 0 1600x1200x24 -noreset 2>/dev/null)
xvfb=$!
read -r display <&3
export DISPLAY=:$display
trap 'kill $xvfb 2>/dev/null' EXIT
editor=("$build/bin/vst3host" editor "$build/VornikV0010.vst3" "$@")
ticks=$(getconf CLK_TCK)
cpuTicks() { awk '{print $14 + $15}' "/proc/$1/stat"; }

"${editor[@]}" --seconds 13 >/dev/null & pid=$!
sleep 2
before=$(cpuTicks $pid)
sleep 10
after=$(cpuTicks $pid)
rss=$(awk '/^VmRSS/ {print $2}' "/proc/$pid/status")
wait $pid
awk -v t=$((after - before)) -v hz="$ticks" 'BEGIN { printf "CPU            %.2f %% of a core (10 s)\n", 100 * t / (10 * hz) }'
echo "resident       $rss KiB"

"${editor[@]}" --seconds 13 >/dev/null & pid=$!
sleep 2
counts=$(timeout -s INT 10 strace -f -c -p $pid -e trace=poll,ppoll,write,writev,sendmsg 2>&1 || true)
wait $pid
per() { echo "$counts" | awk -v name="$1" '$NF == name { calls += $4 } END { printf "%.1f", calls / 10 }'; }
echo "wake-ups       $(per poll) polls/s"
echo "X writes       $(awk -v a="$(per write)" -v b="$(per writev)" -v c="$(per sendmsg)" 'BEGIN { print a + b + c }')/s"
