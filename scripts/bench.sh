#!/usr/bin/env bash
# Builds and runs every benchmark under bench/ (never part of the tests), on a private
# X display when none is set.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$here"
bash scripts/build.sh --target bench
# The math worker beside the app in the build folder, for benchmarks that live elsewhere.
export KESTRUNE_MATH_WORKER="$here/build/kestrune-math"
if [ -z "${DISPLAY:-}" ]; then
  Xvfb :97 -screen 0 1280x900x24 -nolisten tcp >/dev/null 2>&1 &
  xvfb=$!
  trap 'kill $xvfb 2>/dev/null || true' EXIT
  export DISPLAY=:97
  sleep 1
fi
for bench in build/bench/*/bench_*; do
  case "$bench" in *_app|*_blank|*.*) continue ;; esac
  [ -f "$bench" ] && [ -x "$bench" ] || continue
  [ $# -gt 0 ] && [[ ! "$bench" == *"$1"* ]] && continue
  echo "== $(basename "$bench")"
  "$bench"
done
# The idle and memory benchmarks drive the real app on a display and session bus of their own.
for driven in bench_idle bench_memory; do
  if [ $# -eq 0 ] || [[ "$driven" == *"$1"* ]]; then
    echo "== $driven"
    cmake --build build --target "$driven"
  fi
done
