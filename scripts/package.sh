#!/usr/bin/env bash
# Builds the Debian package of the app: build/kestrune-desktop_<version>_amd64.deb (the
# stripped binary, its launcher entry, icons, AppStream metadata and copyright; no demo
# server, no tests) with its debug symbols beside it in
# build/kestrune-desktop-dbgsym_<version>_amd64.ddeb, then checks the package with lintian
# and the metadata with appstreamcli. The binary carries Debian's hardening flags
# (cmake/Hardening.cmake). Installs what is missing first.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$here"
bash scripts/install-deps.sh
bash scripts/build.sh --target kestrune-desktop kestrune_package_docs
rm -f build/kestrune-desktop_*_amd64.deb build/kestrune-desktop-dbgsym_*_amd64.ddeb
(cd build && cpack -G DEB)
deb="$(ls -t build/kestrune-desktop_*_amd64.deb | head -n1)"
# Errors and warnings fail the script; notes are printed for the reader.
lintian --fail-on error,warning --info "$deb"
appstreamcli validate --pedantic --no-net packaging/org.kestrune.desktop.metainfo.xml
echo "package: $deb"
echo "debug symbols: $(ls build/kestrune-desktop-dbgsym_*_amd64.ddeb)"
