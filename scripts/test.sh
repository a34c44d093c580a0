#!/usr/bin/env bash
# Installs what is missing (on a fresh Debian machine), builds and runs every test,
# headless, each against fresh embedded databases.
# Every test function that skipped is listed after the run with its reason. With
# ORVALITH_NO_SKIP=1 (as in CI, where every dependency is installed) a test missing a
# dependency fails instead, and any skip at all makes the run fail.
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
build="${BUILD_DIR:-$here/build}"
if command -v dpkg-query >/dev/null 2>&1; then
  "$here/scripts/install-deps.sh" --if-missing
fi
"$here/scripts/build.sh" "$build"
export QT_QPA_PLATFORM=offscreen
strict=0
if [ -n "${ORVALITH_NO_SKIP:-}" ] && [ "${ORVALITH_NO_SKIP}" != "0" ]; then strict=1; fi
log="$build/Testing/Temporary/LastTest.log"
rm -f "$log"
status=0
ctest --test-dir "$build" --output-on-failure -j"$(nproc)" || status=$?
if [ ! -f "$log" ]; then
  echo "No test log at $log: cannot tell whether a test skipped."
  if [ "$strict" -eq 1 ] && [ "$status" -eq 0 ]; then status=1; fi
elif grep -q '^SKIP   :' "$log"; then
  echo
  echo "Tests that skipped:"
  grep '^SKIP   :' "$log" | sed 's/^SKIP   : /  /' | sort -u
  if [ "$strict" -eq 1 ] && [ "$status" -eq 0 ]; then status=1; fi
fi
exit "$status"
