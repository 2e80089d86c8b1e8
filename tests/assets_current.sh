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
# Every picture of every density, the languages' variants (img/CODE/)
# included.
for set in img img@2x img@3x; do
  for f in "$pack/$set"/* "$pack/$set"/*/*; do
    [ -f "$f" ] || continue
    name=$set/${f#"$pack/$set"/}
    [ -f "$out/$name" ] || { echo "$name: not made by the generator"; status=1; continue; }
    # A pixel counts as different beyond 1% in any channel (JPEG rounding).
    differ=$(compare -metric AE -fuzz 1% "$f" "$out/$name" null: 2>&1)
    if [ "$differ" != "0" ]; then
      echo "$name: $differ pixels differ from what olvend-assetgen paints; run make assets"
      status=1
    fi
  done
  for f in "$out/$set"/* "$out/$set"/*/*; do
    [ -f "$f" ] || continue
    name=$set/${f#"$out/$set"/}
    [ -f "$pack/$name" ] || { echo "$name: painted but not committed"; status=1; }
  done
done
exit $status
