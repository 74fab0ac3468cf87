#!/usr/bin/env bash
# Renders the screenshots the AppStream metadata lists (packaging/screenshots/*.png): the app's
# main screens against the demo school server on a private X display.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$here"
bash scripts/install-deps.sh
bash scripts/build.sh --target kestrune-desktop kestrune-devserver
# The system Python: the accessibility bindings (python3-pyatspi) are a Debian package.
/usr/bin/python3 packaging/screenshots.py build/kestrune-desktop build/kestrune-devserver devserver/seed.json
ls -l packaging/screenshots
