#!/usr/bin/env bash
# The test command: installs what is missing, builds, checks formatting and QML, and runs every
# test; then builds the library and the C++ tests with clang, AddressSanitizer and
# UndefinedBehaviorSanitizer (build-asan/, scripts/build-asan.sh) and runs them again there,
# so that a coroutine touching a destroyed object fails the run; last, fuzzes each fuzz
# target for a few seconds in that same build (scripts/fuzz.sh, FUZZ_SECONDS, 10 by default).
# Arguments go to both ctest runs (e.g. -R tst_SignIn). Stops at the first failing step with
# a non-zero status; each step prints how long it took, and the output ends with the summary
# of the step that decided.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$here"
step() {
  local name="$1" start="$SECONDS"
  shift
  echo "== $name"
  "$@"
  echo "== $name took $((SECONDS - start)) s"
}
step install bash scripts/install-deps.sh
step build bash scripts/build.sh
step lint bash scripts/lint.sh
# The tutor's read-aloud tests need a sound output. Unless PULSE_SERVER names one, a
# PulseAudio server with a null sink in a private folder serves this run and stops with it,
# so no test ever plays through the machine's speakers.
if [ -z "${PULSE_SERVER:-}" ] && command -v pulseaudio >/dev/null 2>&1; then
  sound="$(mktemp -d)"
  mkdir -m 700 "$sound/runtime"
  HOME="$sound" XDG_RUNTIME_DIR="$sound/runtime" pulseaudio -n --daemonize=no --exit-idle-time=-1 \
    --log-level=error -L "module-null-sink sink_name=nullsink" \
    -L "module-native-protocol-unix auth-anonymous=1 socket=$sound/runtime/pulse/native" &
  sound_pid=$!
  trap 'kill "$sound_pid" 2>/dev/null || true; wait "$sound_pid" 2>/dev/null || true; rm -rf "$sound"' EXIT
  for _ in $(seq 1 100); do [ -S "$sound/runtime/pulse/native" ] && break; sleep 0.1; done
  export PULSE_SERVER="unix:$sound/runtime/pulse/native"
fi
# As many tests at once as the machine has processors (an end-to-end test counts as two).
jobs="$(nproc)"
[ "$jobs" -ge 2 ] || jobs=2
step tests bash -c 'cd build && ctest --output-on-failure -j"$0" "$@"' "$jobs" "$@"
step "sanitizer build (build-asan)" bash scripts/build-asan.sh
step "sanitizer tests" bash -c 'cd build-asan && ctest --output-on-failure -j"$0" "$@"' "$jobs" "$@"
bash scripts/fuzz.sh "${FUZZ_SECONDS:-10}"
