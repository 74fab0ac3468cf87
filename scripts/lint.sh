#!/usr/bin/env bash
# Style checks run by the test command: clang-format on our C++ and qmllint on every QML file.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$here"

mapfile -t cpp < <(git ls-files '*.cpp' '*.h')
if [ ${#cpp[@]} -gt 0 ]; then
  clang-format --dry-run --Werror "${cpp[@]}"
fi

mapfile -t qml < <(git ls-files '*.qml')
if [ ${#qml[@]} -gt 0 ]; then
  # The module's own types are found through the build's qmldir and qmltypes.
  /usr/lib/qt6/bin/qmllint -I build/qml "${qml[@]}"
fi
echo "lint: clang-format and qmllint passed"
