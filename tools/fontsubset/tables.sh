# shellcheck shell=sh
# Reading the tables of faces and languages (po/fonts.tsv, po/languages.tsv),
# shared by make-subsets.sh and the subsets' test. Sourced.

# The rows of po/fonts.tsv under source tree ROOT: font, file, index,
# package, shipped, family, fixed, tab-separated.
font_rows() {
    grep -v '^#' "$1/po/fonts.tsv" | grep -v '^$'
}

# Every text the game draws in the languages set in face FONT, as
# olvend-texts TOOL finds them playing the scripted playthroughs; one a line.
#   texts_in_face ROOT TOOL FONT
texts_in_face() {
    grep -v '^#' "$1/po/languages.tsv" | awk -F '\t' -v font="$3" '$3 == font { print $1 }' |
        while read -r code; do
            "$2" --lang "$code" "$1"/tests/scripts/*.txt | sed 's/^[^\t]*\t//; s/\\n/ /g'
        done
}
