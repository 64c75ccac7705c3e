#!/usr/bin/env bash
# Takes the README's pictures (docs/screenshots/*.png) from the running
# program, offscreen, with a private home folder so that no settings or
# systems of the user are read or written.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${BUILD_DIR:-$root/build}"
out="${1:-$root/docs/screenshots}"
if [ ! -f "$build/build.ninja" ] && [ ! -f "$build/Makefile" ]; then
  cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
fi
cmake --build "$build" --target screenshots -j4
home="$(mktemp -d)"
trap 'rm -rf "$home"' EXIT
env -u XDG_CONFIG_HOME -u XDG_DATA_HOME -u XDG_DOCUMENTS_DIR \
  HOME="$home" QT_QPA_PLATFORM="offscreen:configfile=$root/scripts/screen_1024x768.json" LC_ALL=C.UTF-8 \
  "$build/tools/screenshots" "$out"
