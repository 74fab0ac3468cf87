#!/usr/bin/env bash
# Builds the Debian package of the app: build/kestrune-desktop_<version>_amd64.deb (the
# binary, its launcher entry, icons, AppStream metadata and copyright; no demo server, no
# tests), then checks it with lintian. Installs what is missing first.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$here"
bash scripts/install-deps.sh
bash scripts/build.sh --target kestrune-desktop kestrune_package_docs
(cd build && cpack -G DEB)
deb="$(ls -t build/kestrune-desktop_*_amd64.deb | head -n1)"
# Errors fail the script; warnings and notes are printed for the reader.
lintian --fail-on error "$deb"
echo "package: $deb"
