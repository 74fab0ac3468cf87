#!/usr/bin/env bash
# Style checks run by the test command: clang-format on our C++ and qmllint on every QML file.
# Finding nothing to check is a failure: it means the file lists went wrong (not a git
# checkout, a moved folder), not that all is well.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$here"

fail() {
  echo "lint: $*" >&2
  exit 1
}

command -v clang-format >/dev/null 2>&1 || fail "clang-format is missing: run scripts/install-deps.sh"
qmllint=/usr/lib/qt6/bin/qmllint
[ -x "$qmllint" ] || fail "$qmllint is missing: run scripts/install-deps.sh"
[ -d build/qml ] || fail "build/qml is missing: build first (scripts/build.sh)"

mapfile -t cpp < <(git ls-files '*.cpp' '*.h')
[ ${#cpp[@]} -gt 0 ] || fail "no C++ files found to check"
clang-format --dry-run --Werror "${cpp[@]}"

mapfile -t qml < <(git ls-files '*.qml')
[ ${#qml[@]} -gt 0 ] || fail "no QML files found to check"
# The module's own types are found through the build's qmldir and qmltypes.
"$qmllint" -I build/qml "${qml[@]}"
echo "lint: clang-format on ${#cpp[@]} C++ files and qmllint on ${#qml[@]} QML files passed"
