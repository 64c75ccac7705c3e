#!/usr/bin/env bash
# Builds the tests of the plain code (core, scanner_link, import_export, clone
# utility) with AddressSanitizer and UndefinedBehaviorSanitizer into build-asan/
# and runs them headless. Only those test programs and the scanner simulator
# are built. Any sanitizer finding fails the test it happens in.
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=$(nproc 2>/dev/null || echo 2)
launcher=()
command -v ccache >/dev/null 2>&1 && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
san="-fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer"
# -O1 and line tables only: reports keep file and line, the build costs less.
cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=None "${launcher[@]}" \
  -DCMAKE_CXX_FLAGS="-O1 -g1 $san" -DCMAKE_EXE_LINKER_FLAGS="$san" >/dev/null
names=()
for dir in core scanner_link import_export clone_utility; do
  for src in tests/"$dir"/test_*.cpp; do
    [ -e "$src" ] && names+=("$(basename "$src" .cpp)")
  done
done
cmake --build build-asan -j "$jobs" --target scanner_sim "${names[@]}"
# Qt's own allocations that live until exit are no leaks of ours.
export QT_QPA_PLATFORM=offscreen
export ASAN_OPTIONS=detect_leaks=0:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
regex="^($(IFS='|'; echo "${names[*]}"))\$"
cd build-asan
ctest --output-on-failure -j "$jobs" -R "$regex"
