#!/usr/bin/env bash
# Rewrites the golden pictures of tests/render/golden from what the drawing
# back end draws now, then shows what changed (git diff --stat). Look at the
# new pictures before committing them.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
cmake -S . -B build-golden -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZIB_BUILD_TESTS=ON \
  -DZIB_BUILD_BENCHMARKS=OFF >/dev/null
cmake --build build-golden --target render_tests zib_content
ZIB_UPDATE_GOLDEN=1 build-golden/tests/render_tests --gtest_filter='Golden.*'
cp tests/render/golden/title.png docs/title.png
cp tests/render/golden/menu.png docs/menu.png
cp tests/render/golden/shop.png docs/shop.png
cp tests/render/golden/battle_controls.png docs/battle.png
git status --short tests/render/golden docs
