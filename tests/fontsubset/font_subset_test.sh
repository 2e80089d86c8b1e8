#!/bin/sh
# Makes the web font subsets as `make web` does and checks them against the
# originals and the game's own texts (check_subset.py): the Japanese one
# with every text the game draws, the English one with their English.
#   font_subset_test.sh OLVEND_TEXTS WORK_DIR
set -eu
texts_tool=$1
work=$2
root=$(cd "$(dirname "$0")/../.." && pwd)
original=/usr/share/fonts/opentype/ipafont-gothic/ipag.ttf
rm -rf "$work"
mkdir -p "$work/fonts"
OLVEND_TEXTS=$texts_tool "$root/tools/fontsubset/make-subset.sh" "$work/fonts/olvend-gothic.ttf"
"$texts_tool" "$root"/tests/scripts/*.txt >"$work/texts.txt"
/usr/bin/python3 "$root/tests/fontsubset/check_subset.py" "$work/fonts/olvend-gothic.ttf" "$original" "$work/texts.txt"
english_original=/usr/share/fonts/opentype/ipafont-gothic/ipagp.ttf
OLVEND_TEXTS=$texts_tool "$root/tools/fontsubset/make-subset.sh" --english "$work/fonts/olvend-pgothic.ttf"
"$texts_tool" --lang en "$root"/tests/scripts/*.txt | cut -f2 | sed 's/\\n/ /g' >"$work/english.txt"
/usr/bin/python3 "$root/tests/fontsubset/check_subset.py" "$work/fonts/olvend-pgothic.ttf" "$english_original" \
    "$work/english.txt" "Olvend PGothic"
