#!/usr/bin/env bash
# Builds into build/ (or the folder given): everything, or with --programs only what a store
# runs (the program, its setup and the label program Labrovex), leaving the tests and the
# benchmark to the test command. Uses ccache when the machine has it.
#   scripts/build.sh [--programs] [folder]
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
targets=()
if [ "${1:-}" = "--programs" ]; then
  targets=(--target orvalith4 orvalith4-setup labrovex)
  shift
fi
build="${1:-$here/build}"
launcher=()
if command -v ccache >/dev/null 2>&1; then
  launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
  export CCACHE_BASEDIR="${CCACHE_BASEDIR:-$(dirname "$here")}" CCACHE_NOHASHDIR=1
fi
cmake -S "$here" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo "${launcher[@]}"
cmake --build "$build" -j"${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}" "${targets[@]}"
