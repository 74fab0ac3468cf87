#!/usr/bin/env bash
# Configures (once) and builds the C++ tests with AddressSanitizer and UndefinedBehaviorSanitizer
# in build-asan/: the library and the test executables only (no app, demo server or
# benchmarks), at -O1 to keep the build and the runs cheap. Run them with
# `cd build-asan && ctest`. Extra arguments go to `cmake --build` (e.g. -j2).
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$here"
# Paths under the checkout count as relative, so clones and worktrees share cached objects.
export CCACHE_BASEDIR="$here"
# Warnings are errors on CI (CI=true, as CI services and .ci/run set it).
werror=OFF
if [ "${CI:-}" = true ]; then werror=ON; fi
if [ -f build-asan/build.ninja ] && ! grep -q "^KESTRUNE_WERROR:BOOL=$werror$" build-asan/CMakeCache.txt; then
  cmake -S . -B build-asan -DKESTRUNE_WERROR="$werror" >/dev/null
fi
if [ ! -f build-asan/build.ninja ]; then
  launcher=()
  if command -v ccache >/dev/null 2>&1; then
    launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
  fi
  cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG="-O1 -g1" \
    -DKESTRUNE_SANITIZE=ON -DKESTRUNE_DEVSERVER=OFF -DKESTRUNE_WERROR="$werror" "${launcher[@]}"
fi
cmake --build build-asan --target kestrune_tests "$@"
