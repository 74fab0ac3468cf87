#!/usr/bin/env bash
# Configures (once) and builds, with clang, AddressSanitizer and UndefinedBehaviorSanitizer
# in build-asan/: the library and the C++ test executables (no app, demo server or
# benchmarks), at -O1 to keep the build and the runs cheap. Warnings stay warnings here: the
# gcc build of scripts/build.sh is the one that holds them to errors on CI. The same build holds the
# libFuzzer targets (fuzz/, built by scripts/fuzz.sh), so the code is compiled once for
# both. Run the tests with `cd build-asan && ctest`. Extra arguments go to `cmake --build`
# (e.g. -j2); with a `--target` of their own they replace the C++ tests as what is built.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$here"
# Paths under the checkout count as relative, and the build folder's path is left out of
# the hash (it is only in the debug information), so clones and worktrees share cached objects.
export CCACHE_BASEDIR="$here" CCACHE_NOHASHDIR=true
# The precompiled headers' time stamps and defines do not decide what a file compiles to.
export CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime
# A build folder made by another compiler is made again.
if [ -f build-asan/CMakeCache.txt ] && ! grep -q '^CMAKE_CXX_COMPILER:[A-Z]*=.*clang++' build-asan/CMakeCache.txt; then
  rm -rf build-asan
fi
if [ ! -f build-asan/build.ninja ]; then
  launcher=()
  if command -v ccache >/dev/null 2>&1; then
    launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
  fi
  cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG="-O1 -g1" \
    -DCMAKE_CXX_COMPILER=clang++ -DKESTRUNE_SANITIZE=ON -DKESTRUNE_DEVSERVER=OFF "${launcher[@]}"
fi
targets=(--target kestrune_tests)
for argument in "$@"; do
  if [ "$argument" = "--target" ] || [[ "$argument" == --target=* ]]; then targets=(); fi
done
cmake --build build-asan "${targets[@]}" "$@"
