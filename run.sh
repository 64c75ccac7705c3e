#!/usr/bin/env bash
# Sets up a fresh Debian machine, builds, and starts ZEK396P.
set -euo pipefail
cd "$(dirname "$0")"
scripts/setup.sh
scripts/build.sh
exec build/ZEK396P
