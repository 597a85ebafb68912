#!/usr/bin/env bash
# Installs what is missing, builds everything with AddressSanitizer and
# UndefinedBehaviorSanitizer, and runs every test.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/install-deps.sh"
# ccache keys on paths relative to the checkout, so a fresh clone elsewhere reuses what an
# earlier build of the same sources compiled.
export CCACHE_BASEDIR="$root" CCACHE_NOHASHDIR=1

build="$root/build/asan"
cmake -S "$root" -B "$build" -G Ninja \
  -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG="-O1 -g" -DQV_SANITIZE=ON
cmake --build "$build"
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
ctest --test-dir "$build" --output-on-failure -j "$(nproc)"

# Every thread also runs under ThreadSanitizer: the code shared between the calculator thread
# and the window and display threads (event queue, frame buffer, the event pump and its
# waits), the window's own threads (window, calculator and refresh), the link's socket, USB
# reader and watch threads, the CAS bridge's interruption flag set by ON, the update
# checker's workers and the data streamer's polling thread.
tsan="$root/build/tsan"
tsan_suites=(toolkit_tests host_tests host_window_tests link_tests cas_tests updater_tests streamer_tests)
cmake -S "$root" -B "$tsan" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG="-O1 -g" \
  -DQV_SANITIZE_THREAD=ON -DQV_BUILD_BENCH=OFF
cmake --build "$tsan" --target "${tsan_suites[@]}"
TSAN_OPTIONS="halt_on_error=1:suppressions=$root/scripts/tsan.supp" \
  ctest --test-dir "$tsan" --output-on-failure -j "$(nproc)" \
  -L "^($(IFS='|'; echo "${tsan_suites[*]}"))\$"

# Every reader of outside input under libFuzzer with AddressSanitizer and
# UndefinedBehaviorSanitizer (clang, a build folder of its own holding only what the targets
# link), each target for a fixed time from its seed corpus, all at once.
fuzz="$root/build/fuzz"
CC=clang CXX=clang++ cmake -S "$root" -B "$fuzz" -G Ninja -DCMAKE_BUILD_TYPE=Debug \
  -DCMAKE_CXX_FLAGS_DEBUG="-O1 -g" -DQV_FUZZ=ON -DQV_BUILD_TESTS=OFF -DQV_BUILD_BENCH=OFF
cmake --build "$fuzz" --target fuzz_all
"$root/scripts/run-fuzz.sh" "$fuzz" 25
