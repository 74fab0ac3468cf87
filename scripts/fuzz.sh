#!/usr/bin/env bash
# Builds the libFuzzer targets (fuzz/, in the sanitizer build of scripts/build-asan.sh) and
# runs each for SECONDS (default 60), starting from its seeds in fuzz/corpus/<Name>/. Prints
# one line per target, "fuzz_<Name>: N runs, M crashes", then "fuzz: P passed, F failed", and
# exits non-zero when any target crashed, leaked, timed out or broke one of its checks. The inputs that did are kept in
# build-asan/fuzz-work/artifacts/; the runs' logs beside them. Arguments after SECONDS go to
# every target (e.g. -runs=1000000 to stop each after that many runs).
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$here"
seconds="${1:-60}"
shift || true
start="$SECONDS"
bash scripts/build-asan.sh --target kestrune_fuzzers
echo "== fuzz targets built in $((SECONDS - start)) s"

work="$here/build-asan/fuzz-work"
rm -rf "$work/artifacts"
mkdir -p "$work/artifacts" "$work/home"
# Every finding ends the run with its input saved; Qt's and QCoro's known findings as in the tests.
export ASAN_OPTIONS="detect_leaks=1:check_initialization_order=1"
export LSAN_OPTIONS="suppressions=$here/tests/sanitizers/lsan.supp"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1:suppressions=$here/tests/sanitizers/ubsan.supp"
export QT_QPA_PLATFORM=offscreen HOME="$work/home" XDG_CACHE_HOME="$work/home/cache"
export XDG_CONFIG_HOME="$work/home/config" XDG_RUNTIME_DIR="$work/home/runtime"
mkdir -p -m 700 "$XDG_RUNTIME_DIR"

# One target's run: its line and, when it failed, what to look at, in $work/<name>.result;
# a failed run also leaves $work/<name>.failed.
fuzz_one() {
  local target="$1" name seeds log status=0 runs crashes
  shift
  name="$(basename "$target")"
  seeds="fuzz/corpus/${name#fuzz_}"
  # New inputs go to a working corpus in the build folder; the seeds stay as committed.
  mkdir -p "$work/corpus/$name"
  log="$work/$name.log"
  "$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
    -artifact_prefix="$work/artifacts/$name-" "$@" "$work/corpus/$name" "$seeds" >"$log" 2>&1 || status=$?
  runs="$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -n 1)"
  crashes="$(find "$work/artifacts" -name "$name-*" | wc -l)"
  if [ "$status" -ne 0 ] && [ "$crashes" -eq 0 ]; then crashes=1; fi
  {
    echo "$name: ${runs:-0} runs, $crashes crashes"
    if [ "$crashes" -ne 0 ]; then
      grep -E 'ERROR|SUMMARY|Property broken|#[0-9]+ 0x' "$log" | head -n 30 || true
      echo "  log: $log"
      find "$work/artifacts" -name "$name-*" -printf '  input: %p\n'
    fi
  } >"$work/$name.result"
  if [ "$crashes" -ne 0 ]; then touch "$work/$name.failed"; fi
}

# The targets run side by side, as many at once as the machine has processors; their lines
# come out in the targets' order.
rm -f "$work"/*.result "$work"/*.failed
targets=()
for target in build-asan/fuzz/fuzz_*; do
  [ -f "$target" ] && [ -x "$target" ] && targets+=("$target")
done
jobs="$(nproc)"
for target in "${targets[@]}"; do
  while [ "$(jobs -rp | wc -l)" -ge "$jobs" ]; do wait -n || true; done
  fuzz_one "$target" "$@" &
done
wait
passed=0
failed=0
for target in "${targets[@]}"; do
  name="$(basename "$target")"
  cat "$work/$name.result"
  if [ -e "$work/$name.failed" ]; then failed=$((failed + 1)); else passed=$((passed + 1)); fi
done
echo "fuzz: $passed passed, $failed failed"
[ "$failed" -eq 0 ]
