#!/usr/bin/env bash
# The run command: installs what is missing, builds, then opens the app signed out
# against the demo school server (stopped again when the app closes).
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$here"
bash scripts/install-deps.sh
bash scripts/build.sh
exec bash scripts/run-demo.sh "$@"
