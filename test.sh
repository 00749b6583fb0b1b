#!/usr/bin/env bash
# Installs what is missing, checks that no layer includes a higher one, builds with warnings as errors,
# and runs every test twice: once in the Release build and once under AddressSanitizer +
# UndefinedBehaviorSanitizer. Between the two, the Windows build (MinGW-w64) puts its module into the same
# bundle and runs its tests under Wine.
set -euo pipefail
cd "$(dirname "$0")"
./scripts/install-deps.sh

# A lower layer never includes a higher one (kernel, compressor, shell, editor; toolkit library, platforms).
./scripts/check-layers.py

jobs=$(nproc)

cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release
cmake --build build -j "$jobs"
ctest --test-dir build --output-on-failure -j "$jobs"

./scripts/build-windows.sh --test build

cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DVORNIK_SANITIZE=ON -DVORNIK_BUILD_BENCHMARKS=OFF
cmake --build build-asan -j "$jobs"
ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
    ctest --test-dir build-asan --output-on-failure -j "$jobs"
