#!/usr/bin/env bash
# Installs what is needed, builds, prepares the program's folder on first use and starts
# Orvalith 4 on an embedded database. The folder is ~/Orvalith4 unless ORVALITH_HOME says.
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
"$here/scripts/install-deps.sh"
"$here/scripts/build.sh"
export ORVALITH_HOME="${ORVALITH_HOME:-$HOME/Orvalith4}"
"$here/build/bin/orvalith4-setup" --folder "$ORVALITH_HOME"
exec "$here/build/bin/orvalith4"
