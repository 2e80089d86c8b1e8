#!/bin/sh
# Makes the web page's fonts: IPAGothic cut down to the characters the game
# draws, renamed "Olvend Gothic", with its licence and a note beside it; or,
# with --english, IPAPGothic (its proportional sibling, in which English is
# set) cut down to the characters of the game's English, renamed "Olvend
# PGothic".
#
#   tools/fontsubset/make-subset.sh [--english] OUT.ttf [EXTRA_FILE ...]
#
# Writes OUT.ttf, and in the same folder LICENSE-IPA.txt (the IPA Font
# License, under which the subset is distributed) and a note on what the
# file is and how to put the original font back (README.txt, or with
# --english README-english.txt).
#
# The characters come from the game itself, never from a list kept by hand:
# olvend-texts (beside this script) runs the game's startup, where every
# fixed text is prepared, and the scripted playthroughs, and prints every
# text met (with --english, its English: olvend-texts --lang en). To them
# are added printable ASCII and the characters of each EXTRA_FILE (e.g. a
# page whose own hints are drawn in this font).
#
# Environment:
#   OLVEND_TEXTS        an olvend-texts binary to use; else it is built (host
#                       compiler, game library only) in OLVEND_HOST_BUILD
#   OLVEND_HOST_BUILD   that build folder, default build-host in the source tree
#   OLVEND_FONT_SOURCE  the original font, default Debian's fonts-ipafont-gothic
#                       (ipag.ttf; with --english ipagp.ttf)
set -eu

english=
if [ "${1:-}" = --english ]; then
    english=1
    shift
fi
if [ $# -lt 1 ]; then
    echo "usage: make-subset.sh [--english] OUT.ttf [EXTRA_FILE ...]" >&2
    exit 2
fi
out=$1
shift
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
if [ -n "$english" ]; then
    original=${OLVEND_FONT_SOURCE:-/usr/share/fonts/opentype/ipafont-gothic/ipagp.ttf}
    family="Olvend PGothic"
    original_name="IPAPGothic (ipagp.ttf"
    note=README-english.txt
else
    original=${OLVEND_FONT_SOURCE:-/usr/share/fonts/opentype/ipafont-gothic/ipag.ttf}
    family="Olvend Gothic"
    original_name="IPAGothic (ipag.ttf"
    note=README.txt
fi
original_file=$(basename "$original")
copyright=/usr/share/doc/fonts-ipafont-gothic/copyright
python=/usr/bin/python3  # Debian's, where python3-fonttools installs

for need in "$original" "$copyright"; do
    if [ ! -r "$need" ]; then
        echo "make-subset.sh: $need not found (apt-get install fonts-ipafont-gothic)" >&2
        exit 1
    fi
done
if ! "$python" -c 'import fontTools.subset' 2>/dev/null; then
    echo "make-subset.sh: Debian's fontTools is missing (apt-get install python3-fonttools)" >&2
    exit 1
fi

texts=${OLVEND_TEXTS:-}
if [ -z "$texts" ]; then
    build=${OLVEND_HOST_BUILD:-$root/build-host}
    cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release -DOLVEND_DESKTOP=OFF -DOLVEND_BUILD_TESTS=OFF >/dev/null
    cmake --build "$build" --target olvend-texts -j 2 >/dev/null
    texts=$build/tools/texts/olvend-texts
fi

dir=$(dirname "$out")
mkdir -p "$dir"
chars=$(mktemp)
trap 'rm -f "$chars"' EXIT
if [ -n "$english" ]; then
    # The English column of "Japanese<tab>English" lines.
    "$texts" --lang en "$root"/tests/scripts/*.txt | cut -f2 >"$chars"
else
    "$texts" "$root"/tests/scripts/*.txt >"$chars"
fi
"$python" -c 'print("".join(chr(c) for c in range(0x20, 0x7f)))' >>"$chars"
for extra in "$@"; do cat "$extra" >>"$chars"; done

"$python" "$here/subset.py" "$original" "$chars" "$out" "$family"

# The licence text as Debian ships it, without the copyright file's markup:
# the stand-alone "License: IPA-1" paragraph (the one followed by indented
# text, not a Files paragraph's reference to it).
awk 'on && !/^ / { exit }
     on { sub(/^ /, ""); if ($0 == ".") $0 = ""; print; next }
     seen && /^ / { on = 1; sub(/^ /, ""); print; next }
     { seen = /^License: IPA-1[ \t]*$/ }' "$copyright" >"$dir/LICENSE-IPA.txt"
if ! grep -q "IPA Font License Agreement" "$dir/LICENSE-IPA.txt"; then
    echo "make-subset.sh: no IPA Font License text found in $copyright" >&2
    exit 1
fi

name=$(basename "$out")
cat >"$dir/$note" <<NOTE
$name ("$family") is a Derived Program under the IPA Font License
v1.0 (LICENSE-IPA.txt beside this note), distributed under that licence.

It is a subset of the Original Program $original_name, version 003.03,
Copyright(c) Information-technology Promotion Agency, Japan (IPA), 2003-2011;
as packaged by Debian in fonts-ipafont-gothic), cut down by Olvend's build
(tools/fontsubset in its source) to the characters the game draws, and
renamed as the licence asks. Its outlines, hinting and metrics are the
original's, unchanged.

To put the original font back: get $original_file (Debian: apt install
fonts-ipafont-gothic, then /usr/share/fonts/opentype/ipafont-gothic/$original_file;
or from the IPA font's publisher), copy it into this folder, and change the
font's address in the page (index.html) from fonts/$name to fonts/$original_file.
Copying $original_file over $name under that name also works for your own use.
NOTE
