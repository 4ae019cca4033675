#!/usr/bin/env bash
# The main job: installs what is missing, builds, packs the content, starts
# the game-server peer on loopback and plays a headless session of the game
# (scripts/demo.zs: start-up, title, archive, menu), printing what happened.
set -euo pipefail
cd "$(dirname "$0")/.."
ROOT=$(pwd)

# Build jobs: CMAKE_BUILD_PARALLEL_LEVEL when set, else one per core.
JOBS=${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}

scripts/deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZIB_BUILD_TESTS=OFF >/dev/null
cmake --build build -j "$JOBS"

DATA=$(mktemp -d)
PEER_PID=""
cleanup() {
  if [ -n "$PEER_PID" ]; then
    kill "$PEER_PID" 2>/dev/null || true
    wait "$PEER_PID" 2>/dev/null || true
  fi
  rm -rf "$DATA"
}
trap cleanup EXIT

# The game-server peer on a free port of 127.0.0.1, with a signing key made
# for this run only and shared through the data folder's server.json; it
# accepts the database the content's option.json names ("db").
umask 077
mkdir -p "$DATA/files"
KEY=$(od -An -N16 -tx1 /dev/urandom | tr -d ' \n' | cut -c1-19)
# The peer's leaderboard starts with three players (two of the same name).
RANKS='[{"id": "1", "cname": "Ann", "clevel": "12", "bs": "3400", "achieve": "40", "lunhuiHistroy": "12", "diaoyu": "90", "sl1": "65250"},
 {"id": "2", "cname": "Ann", "clevel": "9", "bs": "2100", "achieve": "25", "lunhuiHistroy": "181", "diaoyu": "30"},
 {"id": "3", "cname": "Bob", "clevel": "7", "bs": "1500", "achieve": "10", "lunhuiHistroy": "3", "diaoyu": "12"}]'
printf '{"key": "%s", "dbs": ["demo"], "ranks": %s}\n' "$KEY" "$RANKS" >"$DATA/peer.json"
printf '{"key": "%s"}\n' "$KEY" >"$DATA/files/server.json"
# The host's fake clock starts at 2026-01-01 00:00:00 UTC; the peer's clock
# stands there too, so signed times agree (with --realtime both read the
# system clock).
PEER_TIME=(--time 1767225600)
for a in "$@"; do [ "$a" = "--realtime" ] && PEER_TIME=(); done
# The peer's log (one JSON line per request) is kept after the run.
PEER_LOG="$ROOT/build/demo-peer.log"
rm -f "$PEER_LOG"
"$ROOT/build/tools/devserver/devserver" --port 0 "${PEER_TIME[@]}" --scenario "$DATA/peer.json" \
  --log "$PEER_LOG" >"$DATA/peer.port" &
PEER_PID=$!
for _ in $(seq 100); do
  grep -q '^port ' "$DATA/peer.port" 2>/dev/null && break
  sleep 0.05
done
PORT=$(sed -n 's/^port //p' "$DATA/peer.port")
if [ -z "$PORT" ]; then
  echo "demo: the game-server peer did not start" >&2
  exit 1
fi

STATUS=0
"$ROOT/build/src/host/zibfight" --content "$ROOT/build/content" --data "$DATA" \
  --server "http://127.0.0.1:$PORT" --script "$ROOT/scripts/demo.zs" "$@" || STATUS=$?

# Stopped here so its log is complete before it is counted.
kill "$PEER_PID" 2>/dev/null || true
wait "$PEER_PID" 2>/dev/null || true
PEER_PID=""
REQUESTS=0
REFUSED=0
if [ -f "$PEER_LOG" ]; then
  REQUESTS=$(grep -c . "$PEER_LOG" || true)
  REFUSED=$(grep -vc '"status":200' "$PEER_LOG" || true)
fi
WORD=requests
[ "$REQUESTS" = 1 ] && WORD=request
echo "demo: the game-server peer answered $REQUESTS $WORD ($REFUSED not with 200); its log: $PEER_LOG"
exit "$STATUS"
