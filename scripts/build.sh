#!/usr/bin/env bash
# Configures (once) and builds the app, the demo server and the tests in build/
# (benchmarks only when asked for: scripts/bench.sh passes --target bench).
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$here"
# Paths under the checkout count as relative, so clones and worktrees share cached objects.
export CCACHE_BASEDIR="$here"
if [ ! -f build/build.ninja ]; then
  launcher=()
  if command -v ccache >/dev/null 2>&1; then
    launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
  fi
  cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "${launcher[@]}"
fi
cmake --build build "$@"
