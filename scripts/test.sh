#!/usr/bin/env bash
# Installs what is needed, then builds and runs every test: the fuzz targets (clang),
# the suite under AddressSanitizer and UndefinedBehaviorSanitizer, and the plain suite.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
jobs=$(nproc)
export CTEST_OUTPUT_ON_FAILURE=1

if [ "${WZ_SKIP_FUZZ:-0}" != 1 ]; then
  cmake -S . -B build/fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
        -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DWZ_FUZZ=ON >/dev/null
  cmake --build build/fuzz -j"$jobs"
  if [ -n "$(ctest --test-dir build/fuzz -N -L fuzz | grep 'Test #')" ]; then
    ctest --test-dir build/fuzz -L fuzz -j"$jobs"
  fi
fi

if [ "${WZ_SKIP_ASAN:-0}" != 1 ]; then
  cmake -S . -B build/asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DWZ_SANITIZE=ON -DWZ_BENCH=OFF >/dev/null
  cmake --build build/asan -j"$jobs"
  ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 ctest --test-dir build/asan -j"$jobs"
fi

cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build/release -j"$jobs"
ctest --test-dir build/release -j"$jobs"
