#!/usr/bin/python3
"""Checks the web font subset against the original and the game's texts.

    check_subset.py SUBSET ORIGINAL INDEX TEXTS_FILE FAMILY FIXED PACKAGE

as po/fonts.tsv describes the font: its original (INDEX: the face in a
collection), its subset's family name, whether it sets full-width
characters in fixed cells (FIXED 1), its Debian package. TEXTS_FILE holds
the texts of the languages set in it (olvend-texts over startup and the
scripted playthroughs). Checked: the subset's names and file name do not
carry the original's name, as the IPA Font License and Bitstream Vera's
ask of a modified font, while its copyright record stays; the licence and
the note lie beside it; every
character of the game's texts has a glyph; each kept character advances as
in the original (full width one em, half width half an em), the vertical
metrics are the original's and hinting is kept. Prints what is wrong and
exits 1, or exits 0.
"""
import os
import sys
import unicodedata

from fontTools.ttLib import TTFont

# Family, unique ID, full name, PostScript name, typographic and WWS names.
NAME_IDS = (1, 3, 4, 6, 16, 17, 18, 20, 21, 22)


def main(argv):
    subset_path, original_path, index, texts_path, family, fixed, package = argv[1:8]
    fixed_pitch = fixed == "1"
    subset = TTFont(subset_path)
    original = TTFont(original_path, fontNumber=int(index))
    with open(texts_path, encoding="utf-8") as f:
        chars = sorted({c for c in f.read() if ord(c) >= 0x20})
    faults = []

    # The names a modified font may not carry: IPA's, and Bitstream Vera's
    # (DejaVu's); Noto's licence asks none, but the subset is renamed alike.
    original_names = {original["name"].getDebugName(1), "IPA", "Vera", "Bitstream", "DejaVu", "Noto"}
    for word in original_names:
        if word and word.lower().replace(" ", "") in os.path.basename(subset_path).lower():
            faults.append(f"file name {os.path.basename(subset_path)} carries the original's name {word!r}")
    for record in subset["name"].names:
        for word in original_names:
            if record.nameID in NAME_IDS and word and word.upper() in record.toUnicode().upper():
                faults.append(f"name {record.nameID} (platform {record.platformID}, language {record.langID}) "
                              f"is {record.toUnicode()!r}")
    if subset["name"].getDebugName(1) != family:
        faults.append(f"family is {subset['name'].getDebugName(1)!r}, not {family!r}")
    if subset["name"].getDebugName(0) != original["name"].getDebugName(0):
        faults.append("the original's copyright record was not kept")
    folder = os.path.dirname(os.path.abspath(subset_path))
    for name, words in ((f"LICENSE-{package}.txt", "License"), ("README.txt", os.path.basename(subset_path))):
        path = os.path.join(folder, name)
        if not os.path.exists(path) or words not in open(path, encoding="utf-8").read():
            faults.append(f"{name} beside the font is missing or lacks {words!r}")

    em = subset["head"].unitsPerEm
    cmap = subset.getBestCmap()
    original_cmap = original.getBestCmap()
    glyphs = subset["glyf"] if "glyf" in subset else None
    for c in chars:
        code = f"U+{ord(c):04X} {c!r}"
        if ord(c) not in cmap:
            faults.append(f"{code} has no glyph")
            continue
        glyph = cmap[ord(c)]
        if glyphs is not None and not c.isspace() and glyphs[glyph].numberOfContours == 0:
            faults.append(f"{code} maps to an empty glyph")
        advance = subset["hmtx"][glyph][0]
        if advance != original["hmtx"][original_cmap[ord(c)]][0]:
            faults.append(f"{code} advances {advance}, not as in the original")
        width = unicodedata.east_asian_width(c)
        expected = em if width in "WF" else em // 2 if width in ("Na", "H") else advance
        if fixed_pitch and advance != expected:
            faults.append(f"{code} advances {advance} units, not {expected} ({width} width, em {em})")

    metrics = [("head", "unitsPerEm"), ("hhea", "ascent"), ("hhea", "descent"), ("hhea", "lineGap"),
               ("OS/2", "sTypoAscender"), ("OS/2", "sTypoDescender"), ("OS/2", "sTypoLineGap"),
               ("OS/2", "usWinAscent"), ("OS/2", "usWinDescent")]
    for table, field in metrics:
        if getattr(subset[table], field) != getattr(original[table], field):
            faults.append(f"{table}.{field} changed")
    for table in ("fpgm", "prep", "cvt ", "gasp"):
        if table in original and table not in subset:
            faults.append(f"hinting table {table!r} dropped")
    sample = cmap.get(ord("勉" if fixed_pitch else "g"))
    if glyphs is not None and sample is not None and not hasattr(glyphs[sample], "program"):
        faults.append("glyph instructions dropped")

    for fault in faults:
        print("font subset:", fault)
    print(f"font subset: {len(chars)} characters checked, {len(subset.getGlyphOrder())} glyphs, "
          f"{os.path.getsize(subset_path)} bytes")
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
