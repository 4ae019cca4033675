#!/usr/bin/env bash
# Every test: installs what is missing; builds the plain tree (host, tools,
# benchmarks) so none of it rots and plays the demo session on it; builds the
# threaded tests under ThreadSanitizer and runs them; builds the fuzz targets
# with clang and runs each once over its corpus (seconds, not a fuzzing run);
# builds every test under AddressSanitizer and UndefinedBehaviorSanitizer and
# runs them all, the host's end-to-end runs included. The last lines printed
# are CTest's summary of that full run.
set -euo pipefail
cd "$(dirname "$0")/.."

# Jobs for builds and tests: CMAKE_BUILD_PARALLEL_LEVEL when set, else one
# per core.
JOBS=${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}
scripts/deps.sh

echo "== Plain build: host, tools, benchmarks"
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZIB_BUILD_TESTS=OFF >/dev/null
cmake --build build -j "$JOBS"
# The demo session on the optimised build too: its frames run far faster
# than under the sanitizers, which is where a frame that outruns a loader
# thread would show.
DEMO_DATA=$(mktemp -d)
build/src/host/zibfight --data "$DEMO_DATA" --script scripts/demo.zs >"$DEMO_DATA/run.log" 2>&1 ||
  { tail -30 "$DEMO_DATA/run.log"; rm -rf "$DEMO_DATA"; echo "the demo session failed on the plain build" >&2; exit 1; }
tail -1 "$DEMO_DATA/run.log"
rm -rf "$DEMO_DATA"

echo "== ThreadSanitizer: threaded tests"
cmake -S . -B build-tsan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DZIB_SANITIZER=tsan \
  -DZIB_THREADED_TESTS_ONLY=ON -DZIB_BUILD_BENCHMARKS=OFF >/dev/null
cmake --build build-tsan -j "$JOBS"
TSAN_OPTIONS=halt_on_error=1 ctest --test-dir build-tsan --output-on-failure -j "$JOBS" \
  -L threaded --no-tests=ignore

echo "== Fuzz targets (clang, ASan + UBSan): each over its corpus"
cmake -S . -B build-fuzz -G Ninja -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DZIB_BUILD_FUZZ=ON -DZIB_BUILD_TESTS=OFF -DZIB_BUILD_BENCHMARKS=OFF >/dev/null
cmake --build build-fuzz -j "$JOBS" --target fuzz_targets
ctest --test-dir build-fuzz --output-on-failure -j "$JOBS" -L fuzz --no-tests=error

echo "== AddressSanitizer + UndefinedBehaviorSanitizer: every test"
cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DZIB_SANITIZER=asan \
  -DZIB_BUILD_BENCHMARKS=OFF >/dev/null
cmake --build build-asan -j "$JOBS"
# The graphics driver's libraries keep memory until exit: scripts/lsan.supp
# names them (and only them) for the leak checker.
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  LSAN_OPTIONS=suppressions="$PWD/scripts/lsan.supp" \
  ctest --test-dir build-asan --output-on-failure -j "$JOBS" --no-tests=error
