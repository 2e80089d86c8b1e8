#!/bin/sh
# Makes the font subsets as the downloads do and checks each against its
# original and the texts of the languages set in it (check_subset.py).
#   font_subset_test.sh OLVEND_TEXTS WORK_DIR
set -eu
texts_tool=$1
work=$2
root=$(cd "$(dirname "$0")/../.." && pwd)
rm -rf "$work"
mkdir -p "$work"
OLVEND_TEXTS=$texts_tool "$root/tools/fontsubset/make-subsets.sh" "$work/fonts" ttf
# shellcheck source=../../tools/fontsubset/tables.sh
. "$root/tools/fontsubset/tables.sh"
font_rows "$root" >"$work/fonts.tsv"
status=0
while IFS='	' read -r font file index package shipped family fixed; do
    texts_in_face "$root" "$texts_tool" "$font" >"$work/$font.txt"
    /usr/bin/python3 "$root/tests/fontsubset/check_subset.py" "$work/fonts/$shipped.ttf" "$file" "$index" \
        "$work/$font.txt" "$family" "$fixed" "$package" || status=1
done <"$work/fonts.tsv"
exit $status
