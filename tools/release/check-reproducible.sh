#!/bin/sh
# make check-reproducible: make dist in two clones of this commit at
# different paths, in different time zones, locales and umasks, and the
# same SHA256SUMS from both. Where they differ, Debian's diffoscope shows
# where (apt-get install diffoscope).
set -eu
root=$(cd "$(dirname "$0")/../.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
git clone -q "$root" "$work/one/olvend"
# The second clone's path has spaces and letters outside ASCII, as a
# player's "My Games" or "ゲーム 開発" folder has.
git clone -q "$root" "$work/a longer/pâth ゲーム/two"
(cd "$work/one/olvend" && TZ=UTC LANG=C.UTF-8 tools/release/make-dist.sh >"$work/one.log" 2>&1) ||
    { tail -20 "$work/one.log"; exit 1; }
(cd "$work/a longer/pâth ゲーム/two" && umask 077 && TZ=Asia/Tokyo LANG=ja_JP.UTF-8 tools/release/make-dist.sh \
    >"$work/two.log" 2>&1) || { tail -20 "$work/two.log"; exit 1; }
if ! diff "$work/one/olvend/dist/SHA256SUMS" "$work/a longer/pâth ゲーム/two/dist/SHA256SUMS"; then
    echo "check-reproducible: the two builds differ (diffoscope FILE FILE shows where)" >&2
    exit 1
fi
echo "check-reproducible: the same bytes from both clones:"
cat "$work/one/olvend/dist/SHA256SUMS"
