#!/usr/bin/env bash
# check_package.sh SOURCE_DIR BUILD_DIR VERSION
set -euo pipefail
source_dir="$1"
build_dir="$2"
version="$3"
fail() {
  echo "package_check: $*" >&2
  exit 1
}

appstreamcli validate --pedantic --no-net "$source_dir/packaging/org.kestrune.desktop.metainfo.xml"
# SingleMainWindow is a key of the Desktop Entry format 1.5, which Debian 12's validator (0.26)
# does not know yet (lintian does): that one complaint is no fault, every other one is.
launcher_faults="$(desktop-file-validate "$source_dir/packaging/org.kestrune.desktop.desktop" 2>&1 \
  | grep -v 'key "SingleMainWindow" in group "Desktop Entry", but keys extending the format' || true)"
[ -z "$launcher_faults" ] || fail "the launcher does not validate: $launcher_faults"
# One id everywhere: the metadata's, the launcher's name, its icon and window class, the app's own.
app_id="$(sed -n 's|^  <id>\(.*\)</id>$|\1|p' "$source_dir/packaging/org.kestrune.desktop.metainfo.xml")"
[ "$app_id" = org.kestrune.desktop ] || fail "the metainfo's id is '$app_id'"
grep -q "<launchable type=\"desktop-id\">$app_id.desktop</launchable>" \
  "$source_dir/packaging/org.kestrune.desktop.metainfo.xml" || fail "the metainfo launches another launcher"
for line in "Icon=$app_id" "StartupWMClass=$app_id"; do
  grep -qx "$line" "$source_dir/packaging/$app_id.desktop" || fail "the launcher lacks $line"
done
grep -q "appId = \"$app_id\"" "$source_dir/src/AppStartup.h" || fail "the app names itself otherwise"
grep -q "<release version=\"$version\"" "$source_dir/packaging/org.kestrune.desktop.metainfo.xml" \
  || fail "the metainfo has no release $version"
# Each screenshot the metainfo lists is one that scripts/screenshots.sh renders into the repository.
for url in $(grep -o 'https://[^<]*\.png' "$source_dir/packaging/org.kestrune.desktop.metainfo.xml"); do
  [ -f "$source_dir/packaging/screenshots/${url##*/}" ] || fail "packaging/screenshots/ has no ${url##*/} ($url)"
done

# The first screenshot a software centre shows is the student's dashboard.
grep -A2 '<screenshot type="default">' "$source_dir/packaging/org.kestrune.desktop.metainfo.xml" | grep -q dashboard.png \
  || fail "the default screenshot is not the dashboard"
# The licences of what is bundled are there in full (Apache-2.0 by Debian's common licence).
for paragraph in "License: OFL-1.1" "License: ParaType-Free-Font-License" "License: Apache-2.0"; do
  grep -qx "$paragraph" "$source_dir/packaging/copyright" || fail "the copyright file has no '$paragraph' paragraph"
done

rm -f "$build_dir"/kestrune-desktop-dbgsym_*.ddeb
(cd "$build_dir" && cpack -G DEB >/dev/null)
[ -f "$build_dir/kestrune-desktop-dbgsym_${version}_amd64.ddeb" ] || fail "no debug symbols package was made"
deb="$build_dir/kestrune-desktop_${version}_amd64.deb"
[ -f "$deb" ] || fail "$deb was not made"

files="$(dpkg-deb -c "$deb" | awk '{print $6}')"
for wanted in ./usr/bin/kestrune-desktop ./usr/share/applications/org.kestrune.desktop.desktop \
  ./usr/share/metainfo/org.kestrune.desktop.metainfo.xml \
  ./usr/share/icons/hicolor/scalable/apps/org.kestrune.desktop.svg \
  ./usr/share/icons/hicolor/48x48/apps/org.kestrune.desktop.png \
  ./usr/share/icons/hicolor/128x128/apps/org.kestrune.desktop.png \
  ./usr/share/icons/hicolor/256x256/apps/org.kestrune.desktop.png \
  ./usr/share/doc/kestrune-desktop/copyright ./usr/share/doc/kestrune-desktop/changelog.gz \
  ./usr/share/man/man1/kestrune-desktop.1.gz; do
  grep -qx "$wanted" <<<"$files" || fail "missing $wanted"
done
if grep -Ei 'devserver|tst_|/tests?/|seed\.json' <<<"$files"; then
  fail "files of the demo server or the tests are in the package"
fi

depends="$(dpkg-deb -f "$deb" Depends)"
for wanted in libqt6core6 libqt6quick6 libqt6multimedia6 libqt6pdf6 libqt6texttospeech6 libqcoro6network0 \
  libqt6keychain1 libpocketsphinx3 pocketsphinx-en-us qt6-speech-flite-plugin qml6-module-qtquick-controls \
  gstreamer1.0-plugins-good gstreamer1.0-libav qt6-wayland; do
  grep -q "\b$wanted\b" <<<"$depends" || fail "Depends lacks $wanted: $depends"
done

unpacked="$(mktemp -d)"
trap 'rm -rf "$unpacked"' EXIT
dpkg-deb -x "$deb" "$unpacked"
printed="$(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$unpacked/usr/bin/kestrune-desktop" --version)"
[ "$printed" = "kestrune-desktop $version" ] || fail "the packaged binary printed '$printed'"

file "$unpacked/usr/bin/kestrune-desktop" | grep -q ', stripped' || fail "the packaged binary is not stripped"
readelf -d "$unpacked/usr/bin/kestrune-desktop" | grep -q 'BIND_NOW' || fail "the packaged binary is not bound at once"

lintian --fail-on error,warning "$deb"
echo "package_check: $deb passed"
