#!/usr/bin/env bash
# The suite under load: runs every test ROUNDS times (default 10) at ctest -j$(nproc)
# while a second copy of the whole suite runs beside it, no test retried. Stops at
# the first round in which either copy fails and shows that copy's failures.
#   scripts/stress_tests.sh [ROUNDS] [FONT_SET]    (after scripts/build.sh; BUILD_DIR=build)
# FONT_SET names a set of build/test-fonts (noto, dejavu-notomono, liberation,
# cantarell; scripts/test_fonts.sh makes them): both copies run under it. A
# FONTCONFIG_FILE in the environment is passed on as it is. The tests whose
# names end in _noto keep their own set either way.
set -euo pipefail
cd "$(dirname "$0")/.."
rounds=${1:-10}
build=$(cd "${BUILD_DIR:-build}" 2>/dev/null && pwd) || { echo "no build folder: run scripts/build.sh first" >&2; exit 2; }
[ -f "$build/CTestTestfile.cmake" ] || { echo "$build holds no tests: run scripts/build.sh first" >&2; exit 2; }
jobs=$(nproc 2>/dev/null || echo 2)
export QT_QPA_PLATFORM=offscreen
if [ -n "${2:-}" ]; then
  fonts="$build/test-fonts/$2.conf"
  [ -f "$fonts" ] || { echo "no font set $2 in $build/test-fonts: run scripts/test_fonts.sh first" >&2; exit 2; }
  export FONTCONFIG_FILE="$fonts"
fi
if [ -n "${FONTCONFIG_FILE:-}" ]; then echo "fonts: $FONTCONFIG_FILE"; fi

# The second copy runs the same tests from a folder of its own, so the two ctest
# runs keep their logs apart. Every test makes its own temporary folders, and the
# simulator its own pseudo-terminal, so the copies share nothing else.
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/beside"
printf 'subdirs("%s")\n' "$build" > "$work/beside/CTestTestfile.cmake"

for ((round = 1; round <= rounds; round++)); do
  start=$(date +%s)
  ctest --test-dir "$work/beside" -j"$jobs" --output-on-failure > "$work/beside.log" 2>&1 &
  beside=$!
  main_rc=0
  ctest --test-dir "$build" -j"$jobs" --output-on-failure > "$work/main.log" 2>&1 || main_rc=$?
  beside_rc=0
  wait "$beside" || beside_rc=$?
  summary() { grep -E "tests passed|tests failed" "$1" | tail -n 1; }
  echo "round $round of $rounds ($(( $(date +%s) - start )) s): $(summary "$work/main.log") | beside: $(summary "$work/beside.log")"
  for copy in main beside; do
    rc_var=${copy}_rc
    if [ "${!rc_var}" -ne 0 ]; then
      echo "---- $copy copy failed in round $round:"
      sed -n '/The following tests FAILED/,$p' "$work/$copy.log"
      echo "---- output of the failed tests:"
      grep -B2 -A60 -E "\*\*\*Failed|\*\*\*Timeout|\*\*\*Exception|FAIL!" "$work/$copy.log" | head -n 400
    fi
  done
  if [ "$main_rc" -ne 0 ] || [ "$beside_rc" -ne 0 ]; then
    exit 1
  fi
done
echo "all $rounds rounds passed"
