#!/bin/sh
# same_run.sh ZIBFIGHT WORKDIR SCRIPT FRAMES: runs SCRIPT (waits and checks
# only, FRAMES frames in all) in script mode and FRAMES frames in frame mode,
# each over a fresh data folder. Passes when the script's checks pass and
# both runs changed scenes alike, ran the same frames and game time, and
# wrote the same "analytics.log".
zibfight=$1
work=$2
script=$3
frames=$4
rm -rf "$work"
mkdir -p "$work"
fail() {
  for f in "$work"/*.out; do echo "== $f"; cat "$f"; done
  echo "same_run: $1"
  exit 1
}
"$zibfight" --data "$work/script" --script "$script" >"$work/script.out" 2>&1 ||
  fail "the script run failed"
"$zibfight" --data "$work/frames" --frames "$frames" >"$work/frames.out" 2>&1 ||
  fail "the frame run failed"
for mode in script frames; do
  grep '^\[I\] engine: scene: ' "$work/$mode.out" >"$work/$mode.scenes"
  sed -n 's/^zibfight: \([0-9]* frames, [0-9.]* s of game time\),.*/\1/p' "$work/$mode.out" \
    >"$work/$mode.summary"
done
[ -s "$work/script.scenes" ] || fail "no scene change was logged"
[ -s "$work/script/files/analytics.log" ] || fail "the script run wrote no analytics.log"
cmp -s "$work/script.scenes" "$work/frames.scenes" || fail "the scene changes differ"
cmp -s "$work/script.summary" "$work/frames.summary" || fail "the frames or game time differ"
cmp "$work/script/files/analytics.log" "$work/frames/files/analytics.log" ||
  fail "analytics.log differs"
