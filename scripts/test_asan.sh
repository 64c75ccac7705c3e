#!/usr/bin/env bash
# Builds the tests of the plain code (the ones labelled "plain": they link only
# the plain libraries, no window) with AddressSanitizer and UndefinedBehavior-
# Sanitizer into build-asan/ and runs them headless. Only those tests, the
# plain libraries and the stand-ins the tests start are built. Any sanitizer
# finding fails the test it happens in.
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=$(nproc 2>/dev/null || echo 2)
launcher=()
command -v ccache >/dev/null 2>&1 && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
san="-fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer"
# -O1 without debug info costs a third less to build; UBSan's reports still
# name file and line, ASan's name the functions.
cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=None "${launcher[@]}" \
  -DCMAKE_CXX_FLAGS="-O1 -g0 $san" -DCMAKE_EXE_LINKER_FLAGS="$san" >/dev/null
cmake --build build-asan -j "$jobs" --target plain_tests
# Qt's own allocations that live until exit are no leaks of ours.
export QT_QPA_PLATFORM=offscreen
export ASAN_OPTIONS=detect_leaks=0:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
cd build-asan
ctest --output-on-failure -j "$jobs" -L plain
