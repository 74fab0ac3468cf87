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

# fault MODE: switches the database fault (writes, all, 0).
fault() {
  code=$(curl -s -o /dev/null -w '%{http_code}' -X POST -d '' "http://127.0.0.1:$port/admin/database-fault?on=$1")
  [ "$code" = 200 ] || fail "database fault switch answered $code"
}
# expect_500 NAME CURL_ARGS...: the call answers 500 with the error envelope.
expect_500() {
  local name="$1"; shift
  code=$(curl -s -o "$work/failed" -w '%{http_code}' -H "Authorization: Bearer $token" "$@")
  [ "$code" = 500 ] || fail "$name with a failing database answered $code: $(cat "$work/failed")"
  [ "$(json "$work/failed" 'j["status"]')" = error ] || fail "$name: 500 without the error envelope"
}
fault writes
expect_500 "feedback" -F feedback=Nice -F tutorial_id=1 "$api/student/feedback"
expect_500 "activity" -F key=login "$api/student/activity/add"
fault all
expect_500 "subject-list" "$api/student/subject-list"
fault 0
code=$(curl -s -o "$work/feedback" -w '%{http_code}' -H "Authorization: Bearer $token" \
  -F feedback=Nice -F tutorial_id=1 "$api/student/feedback")
[ "$code" = 200 ] || fail "feedback answered $code"
[ "$(json "$work/feedback" 'j["status"] == "success" and j["data"]["id"] > 0')" = True ] || fail "feedback record"
pass "a failing database answers 500 with status error"

curl -s -o "$work/psignin" -F email=parent@kestrune.test -F password=parent123 "$api/sign-in"
ptoken="$(json "$work/psignin" 'j["data"]["api_token"]')"
curl -s -o "$work/subs" -H "Authorization: Bearer $ptoken" "$api/parent/subscriptions"
[ "$(json "$work/subs" 'all(isinstance(s["student_id"], int) for s in j["data"]) and len(j["data"]) == 2')" = True ] \
  || fail "parent subscriptions"
curl -s -o "$work/log" -H "Authorization: Bearer $ptoken" "$api/parent/exams/2"
[ "$(json "$work/log" 'j["status"] == "success" and {e["status"] for e in j["data"]} <= {"Pass", "Fail"}')" = True ] \
  || fail "a child's exam log"
curl -s -o "$work/other" -H "Authorization: Bearer $ptoken" "$api/parent/exams/1"
[ "$(json "$work/other" 'j["status"]')" = error ] || fail "the exam log of someone else's child"
pass "parent reads subscriptions and a child's exam log"

buy() { curl -s -o "$work/buy" -H "Authorization: Bearer $ptoken" -F first_name=Noor -F last_name=Okafor \
  -F gender=Female -F "user_id=$1" -F password=smoke-pw-1 -F garde=2 -F "coupon=$2" "$api/parent/purchase-membership"; }
buy KS-9001 FREE100
[ "$(json "$work/buy" 'j["status"] == "success" and j["data"]["total_amount"] == 0')" = True ] || fail "FREE100"
buy KS-9002 half50
[ "$(json "$work/buy" 'j["data"]["total_amount"]')" = 25 ] || fail "HALF50 is half of 49.99, rounded: $(cat "$work/buy")"
buy PARENT@kestrune.test ""
[ "$(json "$work/buy" 'j["status"]')" = error ] || fail "a login id equal to an e-mail was accepted"
buy KS-9003 NOPE
[ "$(json "$work/buy" 'j["status"]')" = error ] || fail "an unknown voucher was accepted"
grep -q "smoke-pw-1" "$work/out" "$work/err" && fail "a child's password appears in the server's output"
pass "memberships are bought with and without vouchers"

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

# The tutor's speech-to-text stand-in: a WAV file and a model in, a text out.
python3 -c "
import struct,sys
pcm = b'\x00\x00' * 16000 * 3
sys.stdout.buffer.write(b'RIFF' + struct.pack('<I', 36 + len(pcm)) + b'WAVEfmt ' + struct.pack('<IHHIIHH', 16, 1, 1, 16000, 32000, 2, 16) + b'data' + struct.pack('<I', len(pcm)) + pcm)
" >"$work/utterance.wav"
origin="http://127.0.0.1:$port"
code=$(curl -s -o "$work/heard" -w '%{http_code}' -H "Authorization: Bearer demo-key" \
  -F "file=@$work/utterance.wav;type=audio/wav" -F model=whisper-1 "$origin/v1/audio/transcriptions")
[ "$code" = 200 ] || fail "transcription answered $code"
[ "$(json "$work/heard" 'isinstance(j["text"], str) and len(j["text"]) > 0')" = True ] || fail "transcription text"
code=$(curl -s -o /dev/null -w '%{http_code}' -H "Authorization: Bearer demo-key" \
  -F "file=@$work/signin;type=audio/wav" -F model=whisper-1 "$origin/v1/audio/transcriptions")
[ "$code" = 400 ] || fail "a file that is not WAV was transcribed ($code)"
code=$(curl -s -o /dev/null -w '%{http_code}' -F "file=@$work/utterance.wav" -F model=whisper-1 \
  "$origin/v1/audio/transcriptions")
[ "$code" = 401 ] || fail "transcription without a key answered $code"
pass "the speech-to-text stand-in answers a WAV with a question"

grep -q "$token" "$work/out" "$work/err" && fail "the token appears in the server's output"
grep -q "student123" "$work/out" "$work/err" && fail "a password appears in the server's output"
pass "no secrets in the log"

kill -TERM "$pid"
wait "$pid" || fail "server did not stop cleanly on SIGTERM"
pid=""
pass "stops on SIGTERM"
