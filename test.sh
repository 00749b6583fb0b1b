#!/usr/bin/env bash
# Installs what is missing, checks that no layer includes a higher one and that every C++ file is as
# clang-format makes it, builds with warnings as errors,
# and runs every test twice: once in the Release build and once under AddressSanitizer +
# UndefinedBehaviorSanitizer. Between the two, the Windows build (MinGW-w64) puts its module into the same
# bundle and runs its tests under Wine, and the release packages are made from both builds and tested. Then
# the two-thread tests run under ThreadSanitizer and each fuzz target runs for a bounded time
# (VORNIK_FUZZ_SECONDS, 30 by default).
#
# ./test.sh --quick builds Release and runs ctest only, for everyday work.
set -euo pipefail
cd "$(dirname "$0")"
quick=false
if [[ "${1:-}" == "--quick" ]]; then
    quick=true
fi
./scripts/install-deps.sh

# A lower layer never includes a higher one (kernel, compressor, shell, editor; toolkit library, platforms),
# and every C++ source is as clang-format makes it.
./scripts/check-layers.py
./scripts/check-format.sh

jobs=$(nproc)

cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release
cmake --build build -j "$jobs"
ctest --test-dir build --output-on-failure -j "$jobs"
if $quick; then
    exit 0
fi

./scripts/build-windows.sh --test build

# The release artefacts from these two builds, tested as a user installs them (the Windows installer under
# Wine in a fresh prefix; the Debian package for real only as root).
./scripts/package.sh --test

cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DVORNIK_SANITIZE=ON -DVORNIK_BUILD_BENCHMARKS=OFF
cmake --build build-asan -j "$jobs"
ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
    ctest --test-dir build-asan --output-on-failure -j "$jobs"

# ThreadSanitizer: one instance driven from two threads, and the custom views' queue between a producer
# thread and the GUI thread; any report fails the run.
cmake -S . -B build-tsan -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVORNIK_SANITIZE_THREAD=ON \
    -DVORNIK_BUILD_BENCHMARKS=OFF
cmake --build build-tsan -j "$jobs" --target vst3_thread_tests gui_queue_tests
TSAN_OPTIONS="halt_on_error=1 exitcode=66" \
    ctest --test-dir build-tsan -R '^(vst3|gui)\.TwoThreads\.' --no-tests=error --output-on-failure

# libFuzzer (clang) under AddressSanitizer + UndefinedBehaviorSanitizer, each target from its committed seed
# corpus; what it finds on the way goes to a scratch folder, a crashing input to build-fuzz/.
cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_C_COMPILER=clang \
    -DCMAKE_CXX_COMPILER=clang++ -DVORNIK_FUZZ=ON -DVORNIK_BUILD_TESTS=OFF -DVORNIK_BUILD_BENCHMARKS=OFF
cmake --build build-fuzz -j "$jobs" --target fuzz_state fuzz_host_calls fuzz_uidesc
for target in state host_calls uidesc; do
    scratch=$(mktemp -d)
    dictionary=()
    if [ -f "tests/fuzz/$target.dict" ]; then
        dictionary=("-dict=tests/fuzz/$target.dict")
    fi
    "build-fuzz/bin/fuzz_$target" -max_total_time="${VORNIK_FUZZ_SECONDS:-30}" -timeout=20 -rss_limit_mb=2048 \
        -malloc_limit_mb=512 -print_final_stats=1 -artifact_prefix=build-fuzz/ "${dictionary[@]}" \
        "$scratch" "tests/fuzz/corpus/$target"
    rm -rf "$scratch"
done
