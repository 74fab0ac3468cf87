#!/usr/bin/env bash
# Configures (once) and builds the app, the demo server and the tests in build/
# (benchmarks only when asked for: scripts/bench.sh passes --target bench).
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$here"
# Paths under the checkout count as relative, and the build folder's path is left out of
# the hash (it is only in the debug information), so clones and worktrees share cached objects.
export CCACHE_BASEDIR="$here" CCACHE_NOHASHDIR=true
# The precompiled headers' time stamps and defines do not decide what a file compiles to.
export CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime
# Warnings are errors on CI (CI=true, as CI services and .ci/run set it).
werror=OFF
if [ "${CI:-}" = true ]; then werror=ON; fi
if [ -f build/build.ninja ] && ! grep -q "^KESTRUNE_WERROR:BOOL=$werror$" build/CMakeCache.txt; then
  cmake -S . -B build -DKESTRUNE_WERROR="$werror" >/dev/null
fi
if [ ! -f build/build.ninja ]; then
  launcher=()
  if command -v ccache >/dev/null 2>&1; then
    launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
  fi
  cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKESTRUNE_WERROR="$werror" "${launcher[@]}"
fi
cmake --build build "$@"
