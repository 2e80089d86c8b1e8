#!/bin/sh
# Makes the fonts a download carries: each face of po/fonts.tsv cut down to
# the characters of the languages drawn in it, renamed as its licence asks
# (the shipped name and family of fonts.tsv), with the licences and a note
# beside them.
#
#   tools/fontsubset/make-subsets.sh OUT_DIR ttf|woff2 [EXTRA_FILE ...]
#
# Writes OUT_DIR/NAME.EXT for every font, LICENSE-PACKAGE.txt for each
# Debian font package they come from (its copyright file, licence texts
# included) and README.txt: what each file is and how to put the original
# back.
#
# The characters come from the game itself, never from a list kept by hand:
# olvend-texts runs the game's startup, where every fixed text is prepared,
# and the scripted playthroughs, and prints every text met in each
# language; language_chars.py adds every other word translated (the page's,
# the how-to-play heading). To them are added printable ASCII and, for the
# Japanese face, the characters of each EXTRA_FILE (a page whose own words
# are drawn in it before its script runs).
#
# Environment:
#   OLVEND_TEXTS        an olvend-texts binary to use; else it is built (host
#                       compiler, game library only) in OLVEND_HOST_BUILD
#   OLVEND_HOST_BUILD   that build folder, default build-host in the source tree
set -eu

if [ $# -lt 2 ] || { [ "$2" != ttf ] && [ "$2" != woff2 ]; }; then
    echo "usage: make-subsets.sh OUT_DIR ttf|woff2 [EXTRA_FILE ...]" >&2
    exit 2
fi
out=$1
ext=$2
shift 2
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
python=/usr/bin/python3 # Debian's, where python3-fonttools installs

if ! "$python" -c 'import fontTools.subset' 2>/dev/null; then
    echo "make-subsets.sh: Debian's fontTools is missing (apt-get install python3-fonttools)" >&2
    exit 1
fi

texts=${OLVEND_TEXTS:-}
if [ -z "$texts" ]; then
    build=${OLVEND_HOST_BUILD:-$root/build-host}
    cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release -DOLVEND_DESKTOP=OFF -DOLVEND_BUILD_TESTS=OFF >/dev/null
    cmake --build "$build" --target olvend-texts -j 2 >/dev/null
    texts=$build/tools/texts/olvend-texts
fi

mkdir -p "$out"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The README, one paragraph a file, then how to put an original back.
cat >"$work/readme" <<'HEAD'
The fonts of Olvend

Each font here is a subset of a font Debian packages, cut down by Olvend's
build (tools/fontsubset in its source) to the characters the game draws in
the languages set in it, and renamed as its licence asks of a modified
font. Outlines, hinting and metrics are the original's, unchanged. The
licence of each is in LICENSE-PACKAGE.txt beside it (the package's
copyright file, its licence texts included).

HEAD

# shellcheck source=tables.sh
. "$here/tables.sh"
font_rows "$root" >"$work/fonts"
while IFS='	' read -r font file index package shipped family fixed; do
    copyright=/usr/share/doc/$package/copyright
    for need in "$file" "$copyright"; do
        if [ ! -r "$need" ]; then
            echo "make-subsets.sh: $need not found (apt-get install $package)" >&2
            exit 1
        fi
    done
    chars=$work/$font.chars
    {
        # The languages set in this face: their texts as the game shows them.
        texts_in_face "$root" "$texts" "$font"
        "$python" "$here/language_chars.py" "$root/po" "$font"
        "$python" -c 'print("".join(chr(c) for c in range(0x20, 0x7f)))'
        if [ "$fixed" = 1 ]; then
            for extra in "$@"; do cat "$extra"; done
        fi
    } >"$chars"
    "$python" "$here/subset.py" "$file" "$chars" "$out/$shipped.$ext" "$family" "$index"
    cp "$copyright" "$out/LICENSE-$package.txt"
    cat >>"$work/readme" <<PARAGRAPH
$shipped.$ext ("$family"): from $(basename "$file") (face $index), in
Debian's $package; licence: LICENSE-$package.txt.

PARAGRAPH
done <"$work/fonts"

cat "$work/readme" - >"$out/README.txt" <<'TAIL'
To put an original back: get its file from its Debian package (apt install
PACKAGE, then the path in po/fonts.tsv of Olvend's source) or from its
publisher. In the Windows zip or the portable build, save it in font/ under
the subset's name (NAME.ttf; for a collection, .ttc, extract the face named
above first). On the web, convert it to WOFF2 and save it in fonts/ under
the subset's name.
TAIL
