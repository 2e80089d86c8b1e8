#!/bin/bash
# The committed pictures are what tools/assetgen paints now: a change to the
# generator (the furniture table, say) that was not followed by `make assets`
# leaves a picture that no longer matches what the tests check against.
# Usage: assets_current.sh ASSETGEN PACK_DIR
set -u
gen=$1 pack=$2
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
# A sanitised build of the generator is still a tool run: its leaks are not the game's.
ASAN_OPTIONS=detect_leaks=0 "$gen" "$out" --no-music > /dev/null || { echo "olvend-assetgen failed"; exit 1; }
status=0
# Every picture, the languages' variants (img/CODE/) included.
for f in "$pack"/img/* "$pack"/img/*/*; do
  [ -f "$f" ] || continue
  name=${f#"$pack"/img/}
  [ -f "$out/img/$name" ] || { echo "$name: not made by the generator"; status=1; continue; }
  # A pixel counts as different beyond 1% in any channel (JPEG rounding).
  differ=$(compare -metric AE -fuzz 1% "$f" "$out/img/$name" null: 2>&1)
  if [ "$differ" != "0" ]; then
    echo "$name: $differ pixels differ from what olvend-assetgen paints; run make assets"
    status=1
  fi
done
for f in "$out"/img/* "$out"/img/*/*; do
  [ -f "$f" ] || continue
  name=${f#"$out"/img/}
  [ -f "$pack/img/$name" ] || { echo "$name: painted but not committed"; status=1; }
done
exit $status
