#!/bin/sh
# Assembles the browser site around the compiled game (olvend.js and
# olvend.wasm, already in SITE): the page (site/ beside this script), the
# pack's pictures and music from ASSETS, the licences, and in index.html the
# list of files the page loads before the game starts, with their sizes.
#
#   make-site.sh SITE ASSETS
#
# The fonts (SITE/fonts/olvend-gothic.ttf, and olvend-pgothic.ttf for
# English) are made beforehand by tools/fontsubset/make-subset.sh; without
# them the page draws its texts in whatever fonts the browser has.
set -eu

if [ $# -ne 2 ]; then
    echo "usage: make-site.sh SITE ASSETS" >&2
    exit 2
fi
site=$1
assets=$2
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../../.." && pwd)

for need in "$site/olvend.js" "$site/olvend.wasm" "$assets/img" "$assets/mp3"; do
    if [ ! -e "$need" ]; then
        echo "make-site.sh: $need is missing" >&2
        exit 1
    fi
done

rm -rf "$site/img" "$site/mp3"
cp -R "$assets/img" "$assets/mp3" "$site/"
cp "$here"/site/*.js "$here/site/page.css" "$site/"
cp "$root/packaging/olvend.png" "$site/icon.png"
for licence in "$root"/LICENSE*; do
    [ -f "$licence" ] && cp "$licence" "$site/"
done

# [["olvend.wasm",47650],["img/MAP.png",120284],...]: the game, the font
# when there is one, then every picture and track.
manifest=""
add() {
    size=$(wc -c < "$site/$1" | tr -d ' ')
    entry=$(printf '["%s",%s]' "$(printf '%s' "$1" | sed 's/\\/\\\\/g; s/"/\\"/g')" "$size")
    manifest=${manifest:+$manifest,}$entry
}
add olvend.wasm
[ -f "$site/fonts/olvend-gothic.ttf" ] && add fonts/olvend-gothic.ttf
[ -f "$site/fonts/olvend-pgothic.ttf" ] && add fonts/olvend-pgothic.ttf
for file in "$site"/img/* "$site"/mp3/*; do
    [ -f "$file" ] && add "${file#"$site"/}"
done
# Spliced in as plain text: a file name may hold any of sed's or gsub's
# special characters ("/", "&").
awk -v pack="[$manifest]" '{ at = index($0, "@PACK@"); if (at > 0) $0 = substr($0, 1, at - 1) pack substr($0, at + 6); print }' \
    "$here/site/index.html" > "$site/index.html"
echo "make-site.sh: $site ready"
