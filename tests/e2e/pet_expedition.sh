#!/bin/sh
# pet_expedition.sh ZIBFIGHT DEVSERVER CONTENT WORKDIR SCRIPT: plays SCRIPT
# in real time over a fresh data folder against the game-server peer on a
# free port of 127.0.0.1, its clock the system's; passes when the script's
# checks pass.
zibfight=$1
devserver=$2
content=$3
work=$4
script=$5
rm -rf "$work"
mkdir -p "$work/data/files"
key=e2e-pet-expedition
printf '{"key": "%s", "dbs": ["demo"]}\n' "$key" >"$work/peer.json"
printf '{"key": "%s"}\n' "$key" >"$work/data/files/server.json"
"$devserver" --port 0 --scenario "$work/peer.json" >"$work/peer.port" 2>"$work/peer.err" &
peer=$!
trap 'kill "$peer" 2>/dev/null; wait "$peer" 2>/dev/null' EXIT
port=""
for _ in $(seq 200); do
  port=$(sed -n 's/^port //p' "$work/peer.port" 2>/dev/null)
  [ -n "$port" ] && break
  sleep 0.05
done
if [ -z "$port" ]; then
  cat "$work/peer.err"
  echo "pet_expedition: the game-server peer did not start"
  exit 1
fi
"$zibfight" --data "$work/data" --content "$content" --server "http://127.0.0.1:$port" \
  --realtime --script "$script"
