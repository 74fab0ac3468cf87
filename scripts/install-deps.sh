#!/usr/bin/env bash
# Installs every Debian package the project needs to build, run and test.
# Idempotent: packages already present are left alone. Runs as root or through sudo.
set -euo pipefail

packages=(
  # toolchain (ccache keeps compiled objects across builds and build folders)
  build-essential cmake ninja-build pkg-config git ccache
  # the formatting check of the test command (scripts/lint.sh)
  clang-format
  # the Debian package (scripts/package.sh) and the checks of its metadata
  dpkg-dev lintian appstream desktop-file-utils
  # the screenshots of that metadata (scripts/screenshots.sh), quantised to stay small
  pngquant
  # the translation catalogue (lupdate, lrelease)
  qt6-l10n-tools
  # the sanitizer build and the fuzz targets (scripts/build-asan.sh, scripts/fuzz.sh):
  # clang 14 with its sanitizer and libFuzzer run-times
  clang libclang-rt-14-dev
  # Qt 6 and the libraries we build against
  qt6-base-dev qt6-base-dev-tools qt6-declarative-dev qt6-declarative-dev-tools
  qt6-multimedia-dev qt6-pdf-dev qt6-charts-dev qt6-lottie-dev qt6-speech-dev
  qt6-svg-dev qt6-httpserver-dev qt6-websockets-dev qt6-tools-dev
  qcoro-qt6-dev qtkeychain-qt6-dev libcpp-httplib-dev libssl-dev
  # Qt run-time pieces loaded as plug-ins or QML modules
  libqt6sql6-sqlite qt6-qpa-plugins qt6-image-formats-plugins
  # the Wayland platform (a Wayland desktop with no X server) and Qt's own catalogues, which
  # translate the toolkit's dialogs and buttons (the translations test loads the German ones)
  qt6-wayland qt6-translations-l10n
  qml6-module-qtqml qml6-module-qtqml-models qml6-module-qtqml-workerscript qml6-module-qtcore
  qml6-module-qtquick qml6-module-qtquick-controls qml6-module-qtquick-layouts
  qml6-module-qtquick-templates qml6-module-qtquick-window qml6-module-qtquick-shapes
  qml6-module-qtquick-dialogs qml6-module-qtmultimedia qml6-module-qtquick-pdf
  qml6-module-qtcharts qml6-module-qt-labs-lottieqt qml6-module-qttexttospeech qml6-module-qttest
  qt6-speech-flite-plugin libsecret-1-0
  gstreamer1.0-plugins-base gstreamer1.0-plugins-good gstreamer1.0-plugins-bad gstreamer1.0-libav
  # the tap-to-first-frame benchmark's baseline (gst-launch-1.0)
  gstreamer1.0-tools
  # fonts bundled into the app's resources
  fonts-paratype fonts-lato fonts-material-design-icons-iconfont
  # the app's own font rules
  libfontconfig-dev
  # the math worker draws MathJax's SVG whole (nested <svg>, <use>) with librsvg
  librsvg2-dev
  # the tutor's Markdown parser (linear in its input)
  libmd4c-dev
  # headless display for tests and the media generators of the demo server
  xvfb xauth ffmpeg espeak-ng
  # end-to-end tests: keyboard input and the accessibility tree of the real app
  xdotool dbus at-spi2-core python3-pyatspi
  # the demo server's SQLite and its smoke test's HTTP client
  libsqlite3-dev curl python3
  # the tutor's speech recogniser with its English model; recorded utterances for its tests,
  # and a sound server whose null sink lets the tests read aloud on a machine without sound
  libpocketsphinx-dev libsphinxbase-dev pocketsphinx-en-us pocketsphinx-testdata pulseaudio
)

SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi

missing=()
# npm fetches the one font Debian does not package and the math engine's packages; a machine
# with its own Node.js keeps it.
command -v npm >/dev/null 2>&1 || packages+=(npm)
command -v node >/dev/null 2>&1 || packages+=(nodejs)
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done

if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  $SUDO apt-get update
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y --no-install-recommends "${missing[@]}"
else
  echo "All Debian packages present."
fi

# Poppins is not packaged by Debian: take the TTF files from the npm registry once.
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
poppins="$here/.deps/poppins"
if [ ! -f "$poppins/package/400Regular/Poppins_400Regular.ttf" ]; then
  echo "Fetching the Poppins typeface from npm"
  mkdir -p "$poppins"
  (cd "$poppins" && npm pack --silent @expo-google-fonts/poppins@0.4.1 >/dev/null \
     && tar xzf expo-google-fonts-poppins-0.4.1.tgz && rm -f expo-google-fonts-poppins-0.4.1.tgz)
fi

# The tutor's math engine (MathJax and esbuild) from its lock file, bundled by the build.
# Skipped when node_modules already matches the lock file, so that it runs offline.
mathjax="$here/tools/mathjax"
if [ ! -f "$mathjax/node_modules/.package-lock.json" ] \
   || [ "$mathjax/package-lock.json" -nt "$mathjax/node_modules/.package-lock.json" ]; then
  echo "Installing the math engine's npm packages"
  (cd "$mathjax" && npm ci --no-audit --no-fund)
fi
