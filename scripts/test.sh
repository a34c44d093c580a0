#!/usr/bin/env bash
# Installs what is missing (on a fresh Debian machine), builds and runs every test,
# headless, each against fresh embedded databases.
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
build="${BUILD_DIR:-$here/build}"
if command -v dpkg-query >/dev/null 2>&1; then
  "$here/scripts/install-deps.sh" --if-missing
fi
"$here/scripts/build.sh" "$build"
export QT_QPA_PLATFORM=offscreen
ctest --test-dir "$build" --output-on-failure -j"$(nproc)"
