#!/usr/bin/env bash
# The test command: installs what is missing, builds, checks formatting and QML, and runs every
# test; then builds the library and the C++ tests with AddressSanitizer and
# UndefinedBehaviorSanitizer (build-asan/, scripts/build-asan.sh) and runs them again there,
# so that a coroutine touching a destroyed object fails the run. Arguments go to both ctest
# runs (e.g. -R tst_SignIn). Stops at the first failing step with a non-zero status; the
# output ends with the summary of the ctest run that decided.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$here"
bash scripts/install-deps.sh
bash scripts/build.sh
bash scripts/lint.sh
(cd build && ctest --output-on-failure -j2 "$@")
echo "== sanitizer build (build-asan)"
bash scripts/build-asan.sh
cd build-asan
ctest --output-on-failure -j2 "$@"
