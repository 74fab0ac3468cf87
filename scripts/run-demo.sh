#!/usr/bin/env bash
# Runs the desktop app against the demo school server, with settings, caches and
# stores of its own under demo/ (so the user's own are never touched).
# It does not build: see devserver/README.md for the command that builds first.
# Extra arguments go to the app. The server stops when the app exits.
set -euo pipefail

here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${KESTRUNE_BUILD_DIR:-$here/build}"
server="$build/kestrune-devserver"
app="$build/kestrune-desktop"
demo="$here/demo"

for binary in "$server" "$app"; do
  if [ ! -x "$binary" ]; then
    echo "missing $binary: build first (see devserver/README.md)" >&2
    exit 1
  fi
done

mkdir -p "$demo/config" "$demo/cache" "$demo/data" "$demo/server"
log="$demo/server.log"
server_pid=""
trap '[ -z "$server_pid" ] || { kill -TERM "$server_pid" 2>/dev/null; wait "$server_pid" 2>/dev/null; } || true' EXIT

# start_server PORT: starts the server and waits for its LISTENING line (the first
# start generates the media, a few seconds). Sets port; fails when the server exits.
start_server() {
  "$server" --port "$1" --data "$demo/server" --seed "$here/devserver/seed.json" >"$log" 2>&1 &
  server_pid=$!
  port=""
  for _ in $(seq 1 600); do
    port="$(awk '/^LISTENING /{print $2; exit}' "$log")"
    [ -n "$port" ] && return 0
    kill -0 "$server_pid" 2>/dev/null || { wait "$server_pid" || true; server_pid=""; return 1; }
    sleep 0.1
  done
  return 1
}

# The app keys its response cache and offline videos by URL, port included, so the
# demo keeps the port of its last run while it is free and takes any free one else.
if ! { [ -s "$demo/port" ] && start_server "$(cat "$demo/port")"; } && ! start_server 0; then
  cat "$log" >&2
  echo "the demo server did not start" >&2
  exit 1
fi
echo "$port" >"$demo/port"

origin="http://127.0.0.1:$port"
settings="$demo/config/Kestrune/kestrune-desktop/settings.ini"
mkdir -p "$(dirname "$settings")"
# The chat key is a dummy: the local stand-in only checks that one is sent.
cat >"$settings" <<INI
[General]
baseUrl=$origin/crm/api
imageUploadUrl=$origin/crm/api/upload_temp_image
connectivityProbeUrl=$origin/probe
chatApiKey=demo-key-for-the-local-tutor
chatCompletionsUrl=$origin/v1/chat/completions
transcriptionUrl=$origin/v1/audio/transcriptions
INI

echo "Demo server on $origin (log: $log)"
echo "Student: student@kestrune.test / student123   Parent: parent@kestrune.test / parent123"
echo "Play offline: curl -X POST -d '' '$origin/admin/offline?on=1'   (on=0 to come back)"

# A session bus address that leads nowhere, so the demo's token never lands in the user's
# keyring: with no keyring answering, it is kept in a private file under demo/data.
XDG_CONFIG_HOME="$demo/config" XDG_CACHE_HOME="$demo/cache" XDG_DATA_HOME="$demo/data" \
  DBUS_SESSION_BUS_ADDRESS="unix:path=$demo/no-session-bus" "$app" "$@"
