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
grep -v '^#' "$root/po/fonts.tsv" | grep -v '^$' >"$work/fonts.tsv"
status=0
while IFS='	' read -r font file index package shipped family fixed; do
    : >"$work/$font.txt"
    grep -v '^#' "$root/po/languages.tsv" | awk -F '\t' -v font="$font" '$3 == font { print $1 }' |
        while read -r code; do
            "$texts_tool" --lang "$code" "$root"/tests/scripts/*.txt | sed 's/^[^\t]*\t//; s/\\n/ /g' >>"$work/$font.txt"
        done
    /usr/bin/python3 "$root/tests/fontsubset/check_subset.py" "$work/fonts/$shipped.ttf" "$file" "$index" \
        "$work/$font.txt" "$family" "$fixed" "$package" || status=1
done <"$work/fonts.tsv"
exit $status
