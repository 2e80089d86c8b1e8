#!/usr/bin/env bash
# The translations as a translator's tools see them: the template is what
# olvend-texts --pot makes of the game now, every PO passes gettext's own
# check and covers every message of the template, and pofilter and hunspell
# find nothing in it (tools/po/proofread.py says which checks and why).
#   tests/po_check.sh OLVEND_TEXTS SOURCE_DIR
set -euo pipefail
texts=${1:?usage: po_check.sh OLVEND_TEXTS SOURCE_DIR}
root=${2:?usage: po_check.sh OLVEND_TEXTS SOURCE_DIR}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

"$texts" --pot "$root"/tests/scripts/*.txt >"$work/olvend.pot"
if ! diff -u "$root/po/olvend.pot" "$work/olvend.pot" >"$work/diff"; then
    cat "$work/diff"
    echo "po_check: po/olvend.pot is not the game's template: olvend-texts --pot writes it anew" >&2
    exit 1
fi
for po in "$root"/po/*.po; do
    msgfmt --check -o /dev/null "$po"
    msgcmp "$po" "$root/po/olvend.pot"
    if msgattrib --only-fuzzy "$po" | grep -q '^msgid'; then
        echo "po_check: $po has fuzzy messages" >&2
        exit 1
    fi
done
/usr/bin/python3 "$root/tools/po/proofread.py" "$root/po"
echo "po_check: the template is current; $(find "$root/po" -name '*.po' | wc -l) translations pass msgfmt --check and cover it"
