#!/bin/sh
# Makes the web font subset as `make web` does and checks it against the
# original and the game's own texts (check_subset.py).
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
