#!/usr/bin/env bash
# Configures (once) and builds the app, the demo server and the tests in build/
# (benchmarks only when asked for: scripts/bench.sh passes --target bench).
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$here"
if [ ! -f build/build.ninja ]; then
  cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
fi
cmake --build build "$@"
