#!/bin/sh
# Assembles the browser site in SITE around the compiled game (olvend.js and
# olvend.wasm, the shared constants' shared_constants.js, the languages'
# languages.js and the words its HTML carries page-words.json, the pack's
# load order pack-order.tsv and the project's version.txt, in GAME): the page (site/ beside this script) with its
# modules and olvend.js bundled into one page.js, the wasm, the pack's
# pictures (img/, and its denser sets img@2x/, img@3x/ where ASSETS has
# them) and music from ASSETS, the title's stand-ins, the licences, the
# app's icons, and in index.html the list of files the page may load, with
# their sizes, and the version on the loading screen; then stamps the build
# (stamp-site.sh).
#
#   make-site.sh GAME SITE ASSETS
#
# The fonts (SITE/fonts/NAME.woff2, one a face of po/fonts.tsv) are made
# beforehand by tools/fontsubset/make-subsets.sh; the page loads its
# language's alone, and without it draws its texts in whatever fonts the
# browser has.
set -eu

if [ $# -ne 3 ]; then
    echo "usage: make-site.sh GAME SITE ASSETS" >&2
    exit 2
fi
game=$1
site=$2
assets=$3
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../../.." && pwd)

for need in "$game/olvend.js" "$game/olvend.wasm" "$game/shared_constants.js" "$game/languages.js" \
    "$game/version.txt" "$game/pack-order.tsv" "$game/olvend_site_sets.js" "$game/page-words.json" "$assets/img" \
    "$assets/mp3"; do
    if [ ! -e "$need" ]; then
        echo "make-site.sh: $need is missing" >&2
        exit 1
    fi
done

version=$(cat "$game/version.txt")
case $version in
    "" | *[!0-9.]*)
        echo "make-site.sh: $game/version.txt holds no version: $version" >&2
        exit 1
        ;;
esac

mkdir -p "$site"
rm -rf "$site/img" "$site"/img@*x "$site/mp3"
rm -f "$site"/*.js "$site"/*.png
cp -R "$assets/img" "$assets/mp3" "$site/"

# The denser sets: the page fetches the one its screen needs and draws
# each picture in img/'s rectangle, so the site takes of them what the game
# would draw (GAME/olvend_site_sets.js, the game's own rule, names each,
# and why it leaves any out). A PNG with alpha goes in as a lossless WebP
# (NAME.webp, the same pixels in about half the bytes) where that is
# smaller: the page takes a WebP as a picture with alpha, as the PNG was.
# JPEGs stay as they are: made again lossy they would not be the same
# picture.
sets=$(mktemp)
node "$game/olvend_site_sets.js" "$assets" >"$sets"
tab=$(printf '\t')
while IFS="$tab" read -r path alpha; do
    mkdir -p "$(dirname "$site/$path")"
    case $path in
        *.png)
            if [ "$alpha" = 1 ]; then
                webp=$site/${path%.png}.webp
                cwebp -quiet -lossless -exact -z 6 -metadata none "$assets/$path" -o "$webp"
                if [ "$(wc -c <"$webp")" -lt "$(wc -c <"$assets/$path")" ]; then
                    continue
                fi
                rm -f "$webp"
            fi
            ;;
    esac
    cp "$assets/$path" "$site/$path"
done <"$sets"
rm -f "$sets"
cp "$game/olvend.wasm" "$here/site/page.css" "$here/site/olvend.webmanifest" "$site/"

# The page in one file: on a phone's connection each module imported after
# the one before cost a round trip before the title. The service worker
# stays a file of its own (stamp-site.sh writes it).
modules=$(mktemp -d)
trap 'rm -rf "$modules"' EXIT
cp "$here"/site/*.js "$game/olvend.js" "$game/shared_constants.js" "$game/languages.js" "$modules/"
esbuild "$modules/page.js" --bundle --format=esm --minify --log-level=warning \
    --outfile="$site/page.js"

# The app's icons, for a phone's home screen, and the tab's.
for size in 32 192 512; do
    # Without ImageMagick's dates, the same bytes from every rebuild.
    convert "$root/packaging/olvend.png" -resize "${size}x$size" -strip -define png:exclude-chunks=date,time \
        "$site/icon-$size.png"
done
for licence in "$root"/LICENSE*; do
    [ -f "$licence" ] && cp "$licence" "$site/"
done

# The tab's icon where browsers and portals look for it (the site's root),
# at the sizes a tab, a bookmark and a desktop shortcut use.
convert "$root/packaging/olvend.png" -define icon:auto-resize=48,32,16 -strip "$site/favicon.ico"

# The title's stand-ins (first/NAME.webp for each img/NAME.jpg the game's
# title stage names, GAME/pack-order.tsv): where the screen wants a denser
# set, the title shows first from this lossy WebP of img/'s picture (a
# quarter of its bytes, and to the eye the same picture), until the denser
# one is in: on a phone's first visit the title shows that much sooner. A
# screen that wants img/ gets img/'s own from the start.
pack_order=$game/pack-order.tsv
rm -rf "$site/first"
awk -F '\t' '$1 == 0 && $2 ~ /^img\/[^\/]*\.jpg$/ { print $2 }' "$pack_order" | while IFS= read -r path; do
    [ -f "$assets/$path" ] || continue
    name=$(basename "$path" .jpg)
    mkdir -p "$site/first"
    cwebp -quiet -q 80 -m 6 -metadata none "$assets/$path" -o "$site/first/$name.webp"
done

# [["olvend.wasm",47650],["first/NAME.webp",25964,"img/NAME.jpg"],...]:
# every file the page may load, with its size (for the progress shown) and,
# for a stand-in, the picture it stands in for. The game says which of them
# to load, and in which order.
manifest=""
for file in "$site/olvend.wasm" "$site"/fonts/*.woff2 "$site"/first/* "$site"/img/* "$site"/img/*/* "$site"/img@*x/* \
    "$site"/img@*x/*/* "$site"/mp3/*; do
    [ -f "$file" ] || continue
    path=${file#"$site"/}
    size=$(wc -c < "$file" | tr -d ' ')
    quoted=$(printf '%s' "$path" | sed 's/\\/\\\\/g; s/"/\\"/g')
    case $path in
        first/*)
            of=img/${path#first/}
            of=$(printf '%s' "${of%.webp}.jpg" | sed 's/\\/\\\\/g; s/"/\\"/g')
            entry=$(printf '["%s",%s,"%s"]' "$quoted" "$size" "$of")
            ;;
        *) entry=$(printf '["%s",%s]' "$quoted" "$size") ;;
    esac
    manifest=${manifest:+$manifest,}$entry
done

# A link's preview (Open Graph): the title's picture, the first the game's
# title stage names, from the densest set the site has of it (the sets in
# order, the last the densest), letterboxed to the 1200x630 that previews
# show. Named by its full address where the site's is given
# (OLVEND_SITE_URL, as a preview wants), else by its path.
title_picture=$(awk -F '\t' '$1 == 0 && $2 ~ /^img\// { print $2; exit }' "$pack_order")
preview_from=""
if [ -n "$title_picture" ] && [ -f "$assets/$title_picture" ]; then
    preview_from=$assets/$title_picture
    for dense in "$site"/img@*x/"${title_picture#img/}"; do
        if [ -f "$dense" ]; then preview_from=$dense; fi
    done
fi
if [ -n "$preview_from" ]; then
    convert "${preview_from}[0]" -resize 1200x630 -background black -gravity center -extent 1200x630 -strip \
        -quality 85 -sampling-factor 4:2:0 "$site/preview.jpg"
else
    echo "make-site.sh: the game's title stage names no picture in $assets; no link preview" >&2
    rm -f "$site/preview.jpg"
fi
preview=${OLVEND_SITE_URL:+${OLVEND_SITE_URL%/}/}preview.jpg

# The page's words that its HTML carries (GAME/page-words.json, from po/),
# for a browser that runs no script and a link's preview: the title and the
# description in Japanese, the page's first language, and the no-script
# message in every language, each in its own language's tag. Escaped for
# HTML.
page_words() {
    python3 -c '
import html, json, sys
words = json.load(open(sys.argv[1], encoding="utf-8"))
if sys.argv[2] == "noscript":
    print("".join("<p lang=\"%s\">%s</p>" % (code.replace("_", "-"), html.escape(text)) for code, text in words["noscript"]))
else:
    print(html.escape(words[sys.argv[2]]))' "$game/page-words.json" "$1"
}
page_title=$(page_words title)
page_description=$(page_words description)
page_noscript=$(page_words noscript)

# The page's first script, in the page itself: it waits for no file. Named
# in the page's policy by its digest, as the policy lets no other inline
# script run.
esbuild "$modules/early.js" --bundle --format=iife --minify --charset=utf8 --log-level=warning \
    --outfile="$modules/early.min.js"
early=$(cat "$modules/early.min.js")
case $early in
    *"</"*)
        echo "make-site.sh: early.js holds \"</\", which would end its script in the page" >&2
        exit 1
        ;;
esac
digest=$(printf '%s' "$early" | python3 -c 'import base64, hashlib, sys; print(base64.b64encode(hashlib.sha256(sys.stdin.buffer.read()).digest()).decode())')
# Spliced in as plain text: a file name may hold any of sed's or gsub's
# special characters ("/", "&"), and the script backslashes, which awk's -v
# would take as escapes (ENVIRON takes them as they are).
PACK="[$manifest]" EARLY=$early EARLY_DIGEST=$digest VERSION=$version TITLE=$page_title \
    DESCRIPTION=$page_description NOSCRIPT=$page_noscript PREVIEW=$preview awk '{
        n = split("PACK EARLY EARLY_DIGEST VERSION TITLE DESCRIPTION NOSCRIPT PREVIEW", names, " ")
        for (i = 1; i <= n; i++) {
            mark = "@" names[i] "@"
            at = index($0, mark)
            if (at > 0) $0 = substr($0, 1, at - 1) ENVIRON[names[i]] substr($0, at + length(mark))
        }
        print }' \
    "$here/site/index.html" >"$site/index.html"
"$here/stamp-site.sh" "$site"
echo "make-site.sh: $site ready"
