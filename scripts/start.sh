#!/usr/bin/env bash
# Starts Orvalith 4 on an embedded database, in the folder ~/Orvalith4 unless ORVALITH_HOME
# says. Only what is missing is done first: the packages when one is not installed, the
# build when the programs are not built (--build builds again, after an update of the
# sources), the program's folder on first use. It builds only the programs a store runs
# (orvalith4, orvalith4-setup, labrovex); scripts/test.sh builds the tests and the benchmark.
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
if command -v dpkg-query >/dev/null 2>&1; then
  "$here/scripts/install-deps.sh" --if-missing
fi
programs_built=1
for program in orvalith4 orvalith4-setup labrovex; do
  [ -x "$here/build/bin/$program" ] || programs_built=0
done
if [ "${1:-}" = "--build" ] || [ "$programs_built" -eq 0 ]; then
  "$here/scripts/build.sh" --programs "$here/build"
fi
export ORVALITH_HOME="${ORVALITH_HOME:-$HOME/Orvalith4}"
"$here/build/bin/orvalith4-setup" --folder "$ORVALITH_HOME"
exec "$here/build/bin/orvalith4"
