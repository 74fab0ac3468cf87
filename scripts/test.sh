#!/usr/bin/env bash
# The test command: installs what is missing, builds, checks formatting and QML, and runs every test.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$here"
bash scripts/install-deps.sh
bash scripts/build.sh
bash scripts/lint.sh
cd build
ctest --output-on-failure -j2 "$@"
