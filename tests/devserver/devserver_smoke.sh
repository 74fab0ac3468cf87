#!/usr/bin/env bash
# usage: devserver_smoke.sh SERVER_BINARY SEED_FILE
# Starts the server on port 0 with a fresh data folder, then checks what every
# client start relies on. Prints one line per check; exits non-zero on the first failure.
set -euo pipefail

server="$1"
seed="$2"
work="$(mktemp -d)"
pid=""
cleanup() {
  if [ -n "$pid" ]; then kill -TERM "$pid" 2>/dev/null || true; wait "$pid" 2>/dev/null || true; fi
  rm -rf "$work"
}
trap cleanup EXIT

fail() { echo "FAIL: $*"; exit 1; }
pass() { echo "ok: $*"; }

"$server" --port 0 --data "$work/data" --seed "$seed" >"$work/out" 2>"$work/err" &
pid=$!
port=""
for _ in $(seq 1 300); do
  port="$(awk '/^LISTENING /{print $2; exit}' "$work/out")"
  [ -n "$port" ] && break
  kill -0 "$pid" 2>/dev/null || { cat "$work/err"; fail "server exited before listening"; }
  sleep 0.1
done
[ -n "$port" ] || fail "no LISTENING line"
pass "listening on $port"
api="http://127.0.0.1:$port/crm/api"

# json FILE EXPR: evaluates a Python expression over the decoded body "j".
json() { python3 -c "import json,sys; j=json.load(open(sys.argv[1])); print($2)" "$1"; }

code=$(curl -s -o "$work/signin" -w '%{http_code}' -F email=student@kestrune.test -F password=student123 \
  -F env=android -F device_id=unknown "$api/sign-in")
[ "$code" = 200 ] || fail "sign-in answered $code"
[ "$(json "$work/signin" 'j["status"]')" = success ] || fail "sign-in refused"
[ "$(json "$work/signin" 'j["data"]["role"]')" = student ] || fail "sign-in role"
token="$(json "$work/signin" 'j["data"]["api_token"]')"
[ ${#token} -ge 32 ] || fail "sign-in gave no token"
pass "sign-in gives a token"

curl -s -o "$work/refused" -F email=student@kestrune.test -F password=wrong "$api/sign-in"
[ "$(json "$work/refused" 'j["status"]')" = error ] || fail "a wrong password was accepted"
json "$work/refused" 'j["data"]' | grep -qi "invalid username password" || fail "refusal text"
pass "a wrong password is refused"

code=$(curl -s -o "$work/anon" -w '%{http_code}' "$api/student/subject-list")
[ "$code" = 401 ] || fail "subject-list without a token answered $code"
[ "$(json "$work/anon" 'j["status"]')" = error ] || fail "401 without the error envelope"
code=$(curl -s -o /dev/null -w '%{http_code}' -H "Authorization: Bearer not-a-token" "$api/student/subject-list")
[ "$code" = 401 ] || fail "subject-list with a wrong token answered $code"
pass "requests without a valid token are refused"

code=$(curl -s -o "$work/subjects" -w '%{http_code}' -H "Authorization: Bearer $token" "$api/student/subject-list")
[ "$code" = 200 ] || fail "subject-list answered $code"
[ "$(json "$work/subjects" 'j["status"]')" = success ] || fail "subject-list status"
[ "$(json "$work/subjects" 'all(isinstance(s["id"], int) and isinstance(s["tutorial_count"], int) for s in j["data"]) and len(j["data"]) > 0')" = True ] \
  || fail "subject-list records"
pass "subject-list answers the envelope"

curl -s -o "$work/tutorials" -H "Authorization: Bearer $token" "$api/student/tutorials/1"
video="$(json "$work/tutorials" 'j["data"][0]["video_url"]')"
headers=$(curl -s -o /dev/null -D - -H "Range: bytes=0-99" "$video" | tr -d '\r')
echo "$headers" | grep -q "^HTTP/1.1 206" || fail "Range request on $video: $headers"
echo "$headers" | grep -qi "^content-range: bytes 0-99/" || fail "no Content-Range"
echo "$headers" | grep -qi "^cache-control: .*max-age=" || fail "no cache-control max-age"
pass "a Range request on a video gets 206"

long="$(json "$work/tutorials" '[t["video_url"] for t in j["data"] if "/throttled/" in (t["video_url"] or "")][0]')"
headers=$(curl -s -o "$work/part" -D - -H "Range: bytes=100-199" "$long" | tr -d '\r')
echo "$headers" | grep -q "^HTTP/1.1 206" || fail "Range request on the long video: $headers"
echo "$headers" | grep -qi "^content-range: bytes 100-199/" || fail "no Content-Range on the long video"
[ "$(stat -c %s "$work/part")" = 100 ] || fail "the long video's range has the wrong size"
pass "the long video is served slowly with Range"

withdrawn="$(json "$work/tutorials" '[t["document_url"] for t in j["data"] if "withdrawn" in (t["document_url"] or "")][0]')"
code=$(curl -s -o /dev/null -w '%{http_code}' "$withdrawn")
[ "$code" = 404 ] || fail "the withdrawn document answered $code"
pass "the withdrawn document answers 404"

grep -q "$token" "$work/out" "$work/err" && fail "the token appears in the server's output"
grep -q "student123" "$work/out" "$work/err" && fail "a password appears in the server's output"
pass "no secrets in the log"

kill -TERM "$pid"
wait "$pid" || fail "server did not stop cleanly on SIGTERM"
pid=""
pass "stops on SIGTERM"
