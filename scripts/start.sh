#!/usr/bin/env bash
# Starts Orvalith 4 on an embedded database, in the folder ~/Orvalith4 unless ORVALITH_HOME
# says. Only what is missing is done first: the packages when one is not installed, the
# build when the programs are not built (--build builds again, after an update of the
# sources), the program's folder on first use.
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
if command -v dpkg-query >/dev/null 2>&1; then
  "$here/scripts/install-deps.sh" --if-missing
fi
if [ "${1:-}" = "--build" ] || [ ! -x "$here/build/bin/orvalith4" ] || [ ! -x "$here/build/bin/orvalith4-setup" ]; then
  "$here/scripts/build.sh"
fi
export ORVALITH_HOME="${ORVALITH_HOME:-$HOME/Orvalith4}"
"$here/build/bin/orvalith4-setup" --folder "$ORVALITH_HOME"
exec "$here/build/bin/orvalith4"
