#!/usr/bin/python3
"""Cuts one of the game's fonts down to a given set of characters and renames it.

    subset.py ORIGINAL.ttf|.ttc CHARS_FILE OUT.ttf|OUT.woff2 [FAMILY [INDEX]]

FAMILY is the subset's new name ("Olvend Gothic", the default, from
IPAGothic; the others as po/fonts.tsv names them), INDEX the face's index
in a collection (0 by default).

CHARS_FILE is UTF-8 text; every character in it but control characters is
kept. Hinting, advance widths and vertical metrics stay those of the
original, so the text keeps its 28 px cells (full width one em, half width
half an em) and its line height. Only the font's names change: a modified font
may not carry the original's name under the IPA Font License nor the
Bitstream Vera licence (DejaVu), and need not under the SIL Open Font
License (Noto), while its copyright and licence records stay.

Debian's fontTools (python3-fonttools), run by Debian's python3.
"""
import sys

from fontTools import subset
from fontTools.ttLib import TTFont

FAMILY = "Olvend Gothic"


# nameID -> new text: family, unique ID, full name, PostScript name and the
# typographic / WWS family names where present.
def new_names(family):
    return {
        1: family,
        3: None,  # "Olvend Gothic Version x" from the original's version, below
        4: family,
        6: family.replace(" ", "") + "-Regular",
        16: family,
        18: family,
        21: family,
    }


def characters(path):
    with open(path, encoding="utf-8") as f:
        text = f.read()
    return sorted({c for c in text if ord(c) >= 0x20 and c != "\x7f"})


def rename(font, family):
    names = font["name"]
    version = names.getDebugName(5) or "Version 1.0"
    renamed = new_names(family)
    for record in names.names:
        if record.nameID in renamed:
            new = renamed[record.nameID] or f"{family} {version}"
            names.setName(new, record.nameID, record.platformID, record.platEncID, record.langID)


def main(argv):
    if len(argv) not in (4, 5, 6):
        sys.stderr.write("usage: subset.py ORIGINAL.ttf CHARS_FILE OUT.ttf [FAMILY [INDEX]]\n")
        return 2
    original, chars_file, out = argv[1:4]
    family = argv[4] if len(argv) >= 5 else FAMILY
    index = int(argv[5]) if len(argv) == 6 else 0
    chars = characters(chars_file)
    options = subset.Options()
    options.hinting = True
    options.name_IDs = ["*"]
    options.name_languages = ["*"]
    options.name_legacy = True
    options.notdef_outline = True
    # The features horizontal text is shaped with by default. Not the
    # vertical forms, the language variants or the alternates: each face is
    # already its language's, and those glyphs were half of a CJK subset.
    options.layout_features = ["ccmp", "kern", "liga", "calt", "mark", "mkmk"]
    options.drop_tables += ["FFTM"]  # FontForge's own timestamps: nothing a renderer reads
    # The same bytes from the same input: no "modified" stamp of today.
    font = TTFont(original, recalcTimestamp=False, fontNumber=index)
    subsetter = subset.Subsetter(options)
    subsetter.populate(unicodes=[ord(c) for c in chars])
    subsetter.subset(font)
    rename(font, family)
    # A page's font goes out as WOFF2 (Brotli, python3-brotli): half the
    # bytes of the TrueType file for the same glyphs, before the title shows.
    if out.endswith(".woff2"):
        font.flavor = "woff2"
    font.save(out)
    missing = [c for c in chars if ord(c) not in font.getBestCmap()]
    if missing:
        sys.stderr.write("subset.py: the original has no glyph for: %s\n" % " ".join(
            f"U+{ord(c):04X}" for c in missing))
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
