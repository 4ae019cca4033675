#!/usr/bin/env bash
# The main job: installs what is missing, builds, packs the content and plays
# a headless session of the game (scripts/demo.zs: start-up, title, archive,
# menu), printing what happened.
set -euo pipefail
cd "$(dirname "$0")/.."
ROOT=$(pwd)

scripts/deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZIB_BUILD_TESTS=OFF >/dev/null
cmake --build build

DATA=$(mktemp -d)
trap 'rm -rf "$DATA"' EXIT
"$ROOT/build/src/host/zibfight" --content "$ROOT/build/content" --data "$DATA" \
  --script "$ROOT/scripts/demo.zs" "$@"
